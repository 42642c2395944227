#pragma once

#include "cli/edit/ConfigEdit.h"

#include <QString>

// One port to work on, and for a write what to change on it.
struct PortTask {
    QString port; // as the program lists it ("COM3"), or a device path
    ConfigEdit edit;
};
