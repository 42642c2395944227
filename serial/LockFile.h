#pragma once

#include <QString>

// Qt Serial Port keeps a lock file while it holds a device: "LCK.." and the device's path
// below /dev with '/' as '_' (LCK..ttyUSB0 for /dev/ttyUSB0), in the first of its lock
// folders that can be read and either holds that file already or can be written to
// (/var/lock on most systems). Another program's file of that name keeps Qt out.

// Where Qt looks for the device's lock file; empty when no folder will do.
QString LockFilePath(const QString& device);

// What a look at a device's lock file found.
struct LockFileCheck {
    enum class State {
        Free,   // there is none now
        Held,   // its owner holds it, or it cannot be told whether the owner has gone
        Unknown // it could not be looked at; error says why
    };
    State state = State::Free;
    int error = 0;
};

// Looks at the lock file at path and removes it when its owner has gone, as terminal
// programs do: nobody holds an flock on it (Qt's own lock files are flocked while held),
// and the process number it starts with names no running process, or it holds no number
// at all and has stood for a second (a lock file just made may not hold its number yet).
// A left-over file that this user may not remove counts as held.
LockFileCheck ClearLeftOverLockFile(const QString& path);
