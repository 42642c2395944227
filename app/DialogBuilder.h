#pragma once

#include "resources/DialogTemplate.h"

#include <QFont>
#include <QHash>

class QDialog;
class QWidget;

// Dialog units of a font, converted to pixels the way dialog templates expect:
// a horizontal unit is a quarter of the average letter width, a vertical one an eighth of the line height.
struct DialogUnits {
    int baseWidth;
    int baseHeight;

    static DialogUnits Of(const QFont& font);
    int toPixelsX(int units) const { return (units * baseWidth + 2) / 4; }
    int toPixelsY(int units) const { return (units * baseHeight + 4) / 8; }
};

// The template's face where it is installed, else a Chinese face that is.
QFont DialogFont(const DialogTemplate& dialogTemplate);

// Gives the dialog the template's frame, font and controls, created in template order
// (the tab order) with each identifier as the object name, and fills the lists.
// Returns the controls that have an identifier, by identifier.
QHash<int, QWidget*> BuildDialog(QDialog& dialog, const DialogTemplate& dialogTemplate);
