#pragma once

#include "app/MainControls.h"
#include "texts/Text.h"

#include <QString>

#include <variant>
#include <vector>

class QAbstractButton;

// A control that shows a caption: a label, a button or a frame.
using CaptionedControl = std::variant<QLabel*, QAbstractButton*, QGroupBox*>;
void ShowCaption(const CaptionedControl& control, const QString& caption);

// A control and its caption.
struct Caption {
    CaptionedControl control;
    Text text;
};

// The window's labelled controls in the order the language switch relabels them
// (the Open/Close button comes last and follows the port state).
std::vector<Caption> CaptionTable(const MainControls& controls);
QString OpenCloseCaption(bool portOpen, Language language);

// Which device a listed port name leads to, for the port list's tooltip.
QString PortTooltip(const QString& listedName, Language language);
