#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>

// What another program does to a device or its lock file, done the plain way a script
// would do it, for the program under test to respect.

// A descriptor of the device, held in exclusive mode or with an flock, as long as it lives.
class OtherProgramHold {
public:
    enum class Kind { Exclusive, Flock };
    OtherProgramHold(const std::string& device, Kind kind);
    ~OtherProgramHold();
    OtherProgramHold(const OtherProgramHold&) = delete;
    OtherProgramHold& operator=(const OtherProgramHold&) = delete;

    // The device opened and the hold taken.
    bool held() const { return m_held; }
    int fd() const { return m_fd; }
    // Ends exclusive mode and closes the descriptor, as a program does when it is done.
    void letGo();

private:
    int m_fd = -1;
    bool m_held = false;
};

// Whether the terminal on fd is in exclusive mode.
bool Exclusive(int fd);
// Whether a new descriptor of the device could take an flock now; it lets go at once.
bool CanFlock(const std::string& device);

// A lock file as another program would leave it, made with the given text and modified
// the given time ago; removed again when this goes. Nothing is made (made() is false) when
// a file of that name is there already: it is left alone.
class ScopedLockFile {
public:
    ScopedLockFile(const std::string& path, const std::string& text, std::chrono::seconds age);
    ~ScopedLockFile();
    ScopedLockFile(const ScopedLockFile&) = delete;
    ScopedLockFile& operator=(const ScopedLockFile&) = delete;

    bool made() const { return m_made; }
    // What the file holds now; empty when it is gone.
    std::string text() const;

private:
    std::string m_path;
    bool m_made = false;
};

// The number of a process that has ended: a child that exits at once.
pid_t EndedProcess();
