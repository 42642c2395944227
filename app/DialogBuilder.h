#pragma once

#include "resources/DialogTemplate.h"

#include <QFont>
#include <QHash>
#include <QWidget>

class QDialog;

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

// A control the builder made, on its way into a handle of its own kind: assigning it to a
// pointer of a control class checks its kind, there and once. A control that is missing or
// of another kind is a fault in the template; it stops the program, naming the control.
class BuiltControl {
public:
    BuiltControl(const QHash<int, QWidget*>& built, int id)
        : m_widget(built.value(id))
        , m_id(id)
    {
    }

    template <typename Control> operator Control*() const
    {
        auto* control = qobject_cast<Control*>(m_widget);
        if (!control)
            refuse(Control::staticMetaObject);
        return control;
    }

private:
    [[noreturn]] void refuse(const QMetaObject& wanted) const;

    QWidget* m_widget;
    int m_id;
};
