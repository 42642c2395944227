/*
 * Turns a dialog template into Qt widgets on a given dialog. DialogFont picks the font, and
 * DialogUnits derives from that font the scale for template units. CreateControl makes each
 * control in template order. BuildDialog then sets the window flags and fixed size, chains the tab
 * order, puts frames behind the other controls and fills the lists. It returns the controls by id.
 * BuiltControl::refuse ends the program when a wanted control is absent or of another class.
 */
#include "app/DialogBuilder.h"

#include "resources/ResourceIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Every kind handled by the switch sets widget, and the dialog is the parent of each widget made.
QWidget* CreateControl(QDialog& dialog, const ControlTemplate& control, const DialogUnits& units)
{
    const QString text = QString::fromUtf8(control.text);
    // x and width scale by the horizontal unit, y and height by the vertical one.
    const QRect box(units.toPixelsX(control.x), units.toPixelsY(control.y), units.toPixelsX(control.width),
                    units.toPixelsY(control.height));
    QWidget* widget = nullptr;

    switch (control.kind) {
    case ControlKind::PushButton: {
        auto* button = new QPushButton(text, &dialog);
        // Only a button with the DefaultButton style becomes default and auto-default; all others
        // are neither.
        button->setAutoDefault(control.styles & DefaultButton);
        button->setDefault(control.styles & DefaultButton);
        widget = button;
        break;
    }
    case ControlKind::CheckBox: widget = new QCheckBox(text, &dialog); break;
    case ControlKind::DropDownList: {
        auto* list = new QComboBox(&dialog);
        // The template's height includes the open list; the closed height follows the font.
        const int closedHeight = list->sizeHint().height();
        const int rowHeight = QFontMetrics(dialog.font()).height() + 2;
        // Sets the rows shown when the list opens to (template height − closed height) / row
        // height, at least 1. Example: a 120-pixel box, a 24-pixel closed list and 16-pixel rows
        // give 96 / 16 = 6 rows.
        list->setMaxVisibleItems(qMax(1, (box.height() - closedHeight) / rowHeight));
        // The list keeps only its closed height, which is why the common setGeometry below skips
        // drop-down lists.
        list->setGeometry(box.x(), box.y(), box.width(), closedHeight);
        widget = list;
        break;
    }
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(text, &dialog);
        edit->setFrame(control.styles & Border);
        widget = edit;
        break;
    }
    case ControlKind::MultiLineEdit: {
        auto* edit = new QPlainTextEdit(text, &dialog);
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit->setVerticalScrollBarPolicy((control.styles & VerticalScroll) ? Qt::ScrollBarAlwaysOn
                                                                           : Qt::ScrollBarAlwaysOff);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setTabChangesFocus(true); // Tab leaves the field, as in any dialog
        widget = edit;
        break;
    }
    case ControlKind::StaticText: {
        auto* label = new QLabel(text, &dialog);
        label->setTextFormat(Qt::PlainText);
        const Qt::Alignment horizontal = (control.styles & RightAligned) ? Qt::AlignRight : Qt::AlignLeft;
        // A vertically centred label stays on one line; any other label is aligned to the top and
        // wraps.
        if (control.styles & CenterVertically) {
            label->setAlignment(horizontal | Qt::AlignVCenter);
        } else {
            label->setAlignment(horizontal | Qt::AlignTop);
            label->setWordWrap(true);
        }
        if (control.styles & Border)
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
        widget = label;
        break;
    }
    case ControlKind::StaticIcon: {
        auto* label = new QLabel(&dialog);
        // The icon is drawn from the dialog's window icon at the control's size, so the icon must
        // be set before the dialog is built.
        label->setPixmap(dialog.windowIcon().pixmap(box.size()));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        widget = label;
        break;
    }
    case ControlKind::GroupBox: widget = new QGroupBox(text, &dialog); break;
    }

    if (control.kind != ControlKind::DropDownList)
        widget->setGeometry(box);
    widget->setObjectName(QString::fromUtf8(control.name));
    widget->setEnabled(control.enabled);
    widget->setVisible(control.visible);
    // Labels, icons and group boxes take no focus. Other controls take strong focus only with the
    // TabStop style, and BuildDialog builds the tab order from this policy.
    const bool takesFocus = control.kind != ControlKind::StaticText && control.kind != ControlKind::StaticIcon
        && control.kind != ControlKind::GroupBox;
    widget->setFocusPolicy(takesFocus && (control.styles & TabStop) ? Qt::StrongFocus : Qt::NoFocus);
    return widget;
}

} // namespace

// The horizontal unit is the average letter width, rounded half up. Example: a 364-pixel advance
// for the 52 letters gives 364 / 26 = 14, then (14 + 1) / 2 = 7. The vertical unit is the font's
// line height.
DialogUnits DialogUnits::Of(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int letters
        = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return DialogUnits{(letters / 26 + 1) / 2, metrics.height()};
}

// Takes the template's face when it is installed, else the first installed of the fallback faces.
// With none installed, the default family stays. The point size always comes from the template.
QFont DialogFont(const DialogTemplate& dialogTemplate)
{
    const QStringList installed = QFontDatabase::families();
    const QStringList wanted{QString::fromUtf8(dialogTemplate.fontFace), QStringLiteral("SimSun"),
                             QStringLiteral("Noto Sans CJK SC"),         QStringLiteral("Noto Serif CJK SC"),
                             QStringLiteral("WenQuanYi Zen Hei"),        QStringLiteral("WenQuanYi Micro Hei")};
    QFont font;
    for (const QString& face : wanted) {
        if (installed.contains(face)) {
            font.setFamily(face);
            break;
        }
    }
    font.setPointSize(dialogTemplate.pointSize);
    return font;
}

QHash<int, QWidget*> BuildDialog(QDialog& dialog, const DialogTemplate& dialogTemplate)
{
    dialog.setFont(DialogFont(dialogTemplate));
    dialog.setWindowTitle(QString::fromUtf8(dialogTemplate.caption));
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint;
    // With a minimise box the dialog is a normal window with a minimise button. Without one it
    // becomes a dialog-type window with title, system menu and close button.
    if (dialogTemplate.minimiseBox)
        flags |= Qt::WindowMinimizeButtonHint;
    else
        flags = (flags & ~Qt::Window) | Qt::Dialog;
    dialog.setWindowFlags(flags);

    const DialogUnits units = DialogUnits::Of(dialog.font());
    // The dialog gets a fixed size, so the template layout is never stretched.
    dialog.setFixedSize(units.toPixelsX(dialogTemplate.width), units.toPixelsY(dialogTemplate.height));

    QHash<int, QWidget*> controls;
    QWidget* previous = nullptr;
    QList<QWidget*> frames;
    for (const ControlTemplate& control : dialogTemplate.controls) {
        QWidget* widget = CreateControl(dialog, control, units);
        // Controls with IDC_STATIC are created but left out of the returned map.
        if (control.id != IDC_STATIC)
            controls.insert(control.id, widget);
        if (control.kind == ControlKind::GroupBox)
            frames.append(widget);
        // Tab order follows template order, counting only controls that take focus.
        if (widget->focusPolicy() != Qt::NoFocus) {
            if (previous)
                QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
    }
    // Frames are drawn behind the controls they enclose and take no clicks from them.
    for (QWidget* frame : frames)
        frame->lower();

    for (const ListData& list : dialogTemplate.lists) {
        QComboBox* comboBox = BuiltControl(controls, list.id);
        for (const std::string& entry : list.entries)
            comboBox->addItem(QString::fromStdString(entry));
        // Each filled list starts with no current entry (index -1) until a caller selects one.
        comboBox->setCurrentIndex(-1);
    }
    return controls;
}

void BuiltControl::refuse(const QMetaObject& wanted) const
{
    // qFatal ends the program, so the second message is reached only when a widget exists. It
    // names that widget, its id, its actual class and the wanted class.
    if (!m_widget)
        qFatal("the dialog template has no control %d for a %s", m_id, wanted.className());
    qFatal("%s (%d) is a %s in the dialog template, not a %s", qPrintable(m_widget->objectName()), m_id,
           m_widget->metaObject()->className(), wanted.className());
}
