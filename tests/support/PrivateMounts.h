#pragma once

// A test case that needs its own view of the devices: it runs again in a child process,
// inside a private mount namespace (root and unshare(1) needed), where what it mounts is
// seen by it and its children alone and goes when it ends. In the case's body:
//
//     if (!InPrivateMounts())
//         return RunInPrivateMounts();
//     UseOwnDevices();
//     BindOver(decoy, "/dev/ttyUSB1");
//     ...

#include <string>

// Whether this process is a case's run inside a mount namespace of its own.
bool InPrivateMounts();

// Runs the current case again inside a private mount namespace, and passes on how it
// ended: a failure with the child's output, or a skip. Skips where there is no such
// namespace to be had.
void RunInPrivateMounts();

// Inside: /dev made anew, holding the everyday devices (null, zero, full, random, urandom,
// tty), the pseudo-terminals and shared memory, and nothing else; and a lock-file folder of
// its own, so that no lock file of the case is seen outside. Throws where a mount fails.
void UseOwnDevices();

// Inside: what is at source shows at target, which is made as an empty file if need be.
void BindOver(const std::string& source, const std::string& target);
