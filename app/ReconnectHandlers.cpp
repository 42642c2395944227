// A port whose device went away opens again by itself when its name leads to a device
// again: an adapter plugged back in, a link renewed in the ports folder. The window waits
// on the folders involved through the system's file notifications (inotify on Linux), so
// that a window waiting this way wakes only when one of them changes.
#include "app/ConfigDialog.h"

#include "app/ControlValues.h"
#include "app/MessageBox.h"
#include "texts/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>

void ConfigDialog::watchForReconnect()
{
    m_reconnectWatch = std::make_unique<QFileSystemWatcher>();
    const PortLocation location = LocatePort(m_controls.port->currentText());
    m_reconnectPath = location.path;
    // A pseudo-terminal's number goes to whichever terminal is made next, so the same
    // number is no sign of the same device: only a link made anew leads to it again.
    m_awaitNewLink = m_device.startsWith(QLatin1String("/dev/pts/"));
    // The ports folder, where the name's link is made anew; the folders of the link's
    // target and of the device lost, where a device comes back. A pseudo-terminal comes
    // back through its link alone, so its own folder would only bring wake-ups: every
    // terminal opened anywhere changes it.
    QStringList folders{PortsFolder()};
    if (!m_awaitNewLink) {
        folders << QFileInfo(location.path).absolutePath() << QFileInfo(m_device).absolutePath();
        if (location.isLink())
            folders << QFileInfo(location.linkTarget).absolutePath();
        folders.removeDuplicates();
    }
    for (const QString& folder : folders) {
        if (QFileInfo(folder).isDir())
            m_reconnectWatch->addPath(folder);
    }
    connect(m_reconnectWatch.get(), &QFileSystemWatcher::directoryChanged, this, &ConfigDialog::tryReconnect);
    connect(m_reconnectWatch.get(), &QFileSystemWatcher::fileChanged, this, &ConfigDialog::tryReconnect);
}

// The watch may be what called: it goes once its signal is done, and says nothing more
// meanwhile, though changes it has already seen may still be waiting for it.
void ConfigDialog::stopReconnectWatch()
{
    if (!m_reconnectWatch)
        return;
    m_reconnectWatch->disconnect(this);
    m_reconnectWatch.release()->deleteLater();
}

void ConfigDialog::tryReconnect()
{
    const QString name = m_controls.port->currentText();
    const PortLocation location = LocatePort(name);
    // Only where the name led when the device went: a link of the ports folder that is
    // gone leaves the name to the fixed table's device, which is another device.
    if (location.path != m_reconnectPath) {
        m_awaitNewLink = false;
        return;
    }
    if (m_awaitNewLink || !location.exists())
        return;
    if (!openAt(location)) {
        // A device that has just appeared may not be ours to open yet (its group and mode
        // are set a moment later): its own changes bring the next try.
        m_reconnectWatch->addPath(location.device);
        return;
    }
    stopReconnectWatch();
    const bool testMode = m_controls.commTest->isChecked();
    if (applyLineSettings(kConfigurationMode))
        m_port->purge(true, true);
    showPortOpened();
    if (testMode) {
        SetChecked(m_controls.commTest, true);
        ApplyOperatingMode();
    }
    DismissMessage(this, MessageText(Message::DeviceLost, m_language, name));
}
