#pragma once

// A standard stream that was closed when a program started would let the next file the
// program opens take its number: a port, its lock file or a socket, which would then get
// whatever the program prints. Each closed one is held on the null device, opened the wrong
// way round, so that using it still fails as it would have. To be called first in main,
// before anything is opened.
void HoldClosedStandardStreams();
