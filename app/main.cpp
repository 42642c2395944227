/*
 * Holds the standard streams, quits with a message on stderr when no display is found, and
 * otherwise starts the configuration window.
 */
#include "app/ConfigApp.h"
#include "app/DisplayCheck.h"
#include "serial/StandardStreams.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    HoldClosedStandardStreams();
    if (DisplayIsMissing(argc, argv, std::getenv)) {
        std::fputs(kNoDisplayText, stderr);
        return EXIT_FAILURE;
    }
    ConfigApp app(argc, argv);
    app.InitInstance();
    return 0;
}
