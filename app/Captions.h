#pragma once

#include "app/Messages.h"

#include <QString>

#include <vector>

// A control's caption in both languages.
struct Caption {
    int controlId;
    const char* chinese;
    const char* english;
};

// The labelled controls in the order the language switch relabels them
// (the Open/Close button comes last and follows the port state).
const std::vector<Caption>& CaptionTable();
QString OpenCloseCaption(bool portOpen, bool chinese);

// Which device a listed port name leads to, for the port list's tooltip.
QString PortTooltip(const QString& listedName, bool chinese);
