#pragma once

#include "serial/PortReturnWait.h"

#include <QHash>
#include <QSocketNotifier>
#include <QStringList>

// The wait for a device, through the kernel's file notifications (inotify): it wakes only
// when a folder it watches changes.
//
// A port opened through an entry of the ports folder has that folder watched from the open
// on, for the entry made anew (made, or moved there). A real device counts as back when
// the name leads to a device again at the same place, as an adapter plugged in again does;
// it is looked for in the folders where its link and it lay. A pseudo-terminal's number
// goes to whichever terminal is made next, so the same number is no sign of the same
// device: a pseudo-terminal counts as back only through its entry made anew, and its own
// folder, which changes whenever any terminal opens, is not watched.
//
// A folder that is missing (removed with the last device in it) is watched for in the
// nearest folder above it that exists.
class DeviceReturnWatch final : public PortReturnWait {
    Q_OBJECT

public:
    // None when the system gives no file notifications (its limit of them reached).
    static std::unique_ptr<DeviceReturnWatch> make(const PortLocation& opened);
    ~DeviceReturnWatch() override;

    void portLost(const QString& device) override;
    void portBack(const PortLocation& location) override;
    bool waiting() const override { return m_waiting; }
    std::optional<PortLocation> returned() const override;
    QString place() const override { return m_opened.path; }

private:
    DeviceReturnWatch(const PortLocation& opened, int inotify);
    void takeEvents();
    // Watches each folder wanted, or the nearest one above it that exists, and no other.
    void watchFolders();
    void noteEntryMade();

    const PortLocation m_opened;
    const int m_inotify;
    QSocketNotifier m_notifier;
    // Where the entry lies, and its name; empty for a name the fixed table led.
    QString m_entryFolder;
    QString m_entryName;
    bool m_entryFolderWatched = true;
    QStringList m_wanted;
    QHash<int, QString> m_watches; // each watch, and the folder it watches
    // The device the port has open, or had when it was lost.
    QString m_openDevice;
    bool m_waiting = false;
    bool m_lostPseudoTerminal = false;
    bool m_entryMadeAnew = false;
};
