#include "serial/DeviceReturnWatch.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// What is made, moved in, or given its group and mode (as udev does with a device it has
// just made); and the folder itself going.
constexpr std::uint32_t kChanges = IN_CREATE | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

QString NearestFolder(QString folder)
{
    while (!QFileInfo(folder).isDir() && folder != QFileInfo(folder).path())
        folder = QFileInfo(folder).path();
    return folder;
}

bool IsPseudoTerminal(const QString& device)
{
    return device.startsWith(QLatin1String("/dev/pts/"));
}

} // namespace

std::unique_ptr<DeviceReturnWatch> DeviceReturnWatch::make(const PortLocation& opened)
{
    const int inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify < 0)
        return nullptr;
    return std::unique_ptr<DeviceReturnWatch>(new DeviceReturnWatch(opened, inotify));
}

DeviceReturnWatch::DeviceReturnWatch(const PortLocation& opened, int inotify)
    : m_opened(opened)
    , m_inotify(inotify)
    , m_notifier(inotify, QSocketNotifier::Read)
    , m_openDevice(opened.device)
{
    if (!opened.fromFixedTable) {
        const QFileInfo entry(opened.path);
        m_entryFolder = entry.absolutePath();
        m_entryName = entry.fileName();
        m_wanted << m_entryFolder;
    }
    connect(&m_notifier, &QSocketNotifier::activated, this, &DeviceReturnWatch::takeEvents);
    watchFolders();
}

DeviceReturnWatch::~DeviceReturnWatch()
{
    m_notifier.setEnabled(false);
    ::close(m_inotify);
}

void DeviceReturnWatch::portLost(const QString& device)
{
    m_waiting = true;
    m_openDevice = device;
    m_lostPseudoTerminal = IsPseudoTerminal(device);
    if (!m_lostPseudoTerminal) {
        if (m_opened.isLink())
            m_wanted << QFileInfo(m_opened.linkTarget).absolutePath();
        m_wanted << QFileInfo(m_opened.path).absolutePath() << QFileInfo(device).absolutePath();
        m_wanted.removeDuplicates();
    }
    watchFolders();
    // The entry may have been made anew before the loss was seen: no change will follow.
    if (m_entryMadeAnew)
        QMetaObject::invokeMethod(this, &PortReturnWait::mayBeBack, Qt::QueuedConnection);
}

void DeviceReturnWatch::portBack(const PortLocation& location)
{
    m_waiting = false;
    m_entryMadeAnew = false;
    m_openDevice = location.device;
    m_wanted.clear();
    if (!m_entryFolder.isEmpty())
        m_wanted << m_entryFolder;
    watchFolders();
}

std::optional<PortLocation> DeviceReturnWatch::returned() const
{
    if (!m_waiting)
        return std::nullopt;
    // The name must lead where it did at the open: an entry that is gone leaves the name
    // to the fixed table, and an entry made meanwhile takes it from the table.
    const PortLocation now = LocatePort(m_opened.name);
    if (now.kind != PortLocation::Kind::Device || now.path != m_opened.path || !now.exists())
        return std::nullopt;
    if (m_lostPseudoTerminal && !m_entryMadeAnew)
        return std::nullopt;
    return now;
}

void DeviceReturnWatch::takeEvents()
{
    alignas(inotify_event) char buffer[4096];
    bool changed = false;
    for (;;) {
        const ssize_t length = ::read(m_inotify, buffer, sizeof buffer);
        if (length <= 0)
            break;
        changed = true;
        for (const char* at = buffer; at < buffer + length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            at += sizeof(inotify_event) + event->len;
            if (event->mask & IN_IGNORED)
                m_watches.remove(event->wd);
            else if ((event->mask & (IN_CREATE | IN_MOVED_TO)) && event->len > 0
                     && m_watches.value(event->wd) == m_entryFolder && QFile::decodeName(event->name) == m_entryName)
                noteEntryMade();
        }
    }
    if (!changed)
        return;
    watchFolders();
    if (m_waiting && (!m_lostPseudoTerminal || m_entryMadeAnew))
        emit mayBeBack();
}

void DeviceReturnWatch::watchFolders()
{
    QSet<QString> folders;
    for (const QString& folder : m_wanted)
        folders.insert(NearestFolder(folder));
    for (auto watch = m_watches.begin(); watch != m_watches.end();) {
        if (folders.contains(watch.value())) {
            folders.remove(watch.value());
            ++watch;
        } else {
            ::inotify_rm_watch(m_inotify, watch.key());
            watch = m_watches.erase(watch);
        }
    }
    for (const QString& folder : folders) {
        const int watch = ::inotify_add_watch(m_inotify, QFile::encodeName(folder).constData(), kChanges);
        if (watch >= 0)
            m_watches.insert(watch, folder);
    }
    // A ports folder made anew holds only entries made anew, also those made before it was
    // watched again.
    const bool entryFolderWatched = !m_entryFolder.isEmpty() && m_watches.key(m_entryFolder, -1) >= 0;
    const QFileInfo entry(m_opened.path);
    if (entryFolderWatched && !m_entryFolderWatched && (entry.isSymLink() || entry.exists()))
        noteEntryMade();
    m_entryFolderWatched = entryFolderWatched;
}

void DeviceReturnWatch::noteEntryMade()
{
    // While the port is still open, an entry that leads to the open device brings no other.
    if (!m_waiting && LocatePort(m_opened.name).device == m_openDevice)
        return;
    m_entryMadeAnew = true;
}
