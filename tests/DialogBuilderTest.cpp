// Both dialogs as their templates build them, before the program touches a control.
#include "app/DialogBuilder.h"
#include "app/MainControls.h"
#include "resources/DialogTemplate.h"
#include "resources/ResourceIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

// StaticText and StaticIcon both map to QLabel; a failed qobject_cast converts to false, and the
// final return is reached only for a value outside the listed kinds.
bool IsOfKind(const QWidget* widget, ControlKind kind)
{
    switch (kind) {
    case ControlKind::PushButton: return qobject_cast<const QPushButton*>(widget);
    case ControlKind::CheckBox: return qobject_cast<const QCheckBox*>(widget);
    case ControlKind::DropDownList: return qobject_cast<const QComboBox*>(widget);
    case ControlKind::Edit: return qobject_cast<const QLineEdit*>(widget);
    case ControlKind::MultiLineEdit: return qobject_cast<const QPlainTextEdit*>(widget);
    case ControlKind::StaticText:
    case ControlKind::StaticIcon: return qobject_cast<const QLabel*>(widget);
    case ControlKind::GroupBox: return qobject_cast<const QGroupBox*>(widget);
    }
    return false;
}

// The order matters: QPushButton and QCheckBox both take the QAbstractButton branch; QLineEdit and
// QLabel fall through to the "text" property, which gives an empty string on widgets that lack it.
QString TextOf(const QWidget* widget)
{
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return edit->toPlainText();
    if (auto* list = qobject_cast<const QComboBox*>(widget))
        return list->currentText();
    return widget->property("text").toString();
}

class DialogBuilderTest : public ::testing::TestWithParam<const DialogTemplate*> {};

TEST_P(DialogBuilderTest, EveryControlIsBuiltAsItsTemplateRowSays)
{
    const DialogTemplate& dialogTemplate = *GetParam();
    QDialog dialog;
    // BuildDialog returns the widgets keyed by control identifier; unnamed static rows are not
    // looked up through it.
    const QHash<int, QWidget*> controls = BuildDialog(dialog, dialogTemplate);
    const DialogUnits units = DialogUnits::Of(dialog.font());

    // Only direct children are counted, so widgets that Qt creates inside a control are left out,
    // and the count must equal the number of template rows.
    const QList<QWidget*> built = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(built.size(), static_cast<qsizetype>(dialogTemplate.controls.size()));

    // The texts of unnamed widgets are matched by content, not by position, since such rows have
    // no identifier to look them up by.
    QStringList unnamedTexts;
    for (QWidget* widget : built) {
        if (widget->objectName().isEmpty())
            unnamedTexts << TextOf(widget);
    }

    for (std::size_t row = 0; row < dialogTemplate.controls.size(); ++row) {
        const ControlTemplate& control = dialogTemplate.controls[row];
        SCOPED_TRACE(std::string("row ") + std::to_string(row + 1) + " " + control.name);
        if (control.id == IDC_STATIC) {
            // Controls without an identifier are never reached by the program: only their text matters.
            if (control.kind != ControlKind::StaticIcon) {
                EXPECT_TRUE(unnamedTexts.contains(QString::fromUtf8(control.text)));
            }
            continue;
        }
        QWidget* widget = controls.value(control.id);
        ASSERT_TRUE(widget);
        EXPECT_EQ(widget->objectName(), QString::fromUtf8(control.name));
        EXPECT_TRUE(IsOfKind(widget, control.kind));
        // A drop-down list's text is its current entry, which is empty until the program fills it,
        // and an icon has no text, so those rows skip the text comparison.
        if (control.kind != ControlKind::DropDownList && control.kind != ControlKind::StaticIcon) {
            EXPECT_EQ(TextOf(widget), QString::fromUtf8(control.text));
        }
        // isVisibleTo is used because the dialog is never shown, so isVisible would be false for
        // every control.
        EXPECT_EQ(widget->isVisibleTo(&dialog), control.visible);
        EXPECT_EQ(widget->isEnabled(), control.enabled);
        // Position and width are converted through the dialog units of the dialog's own font;
        // height is not compared.
        EXPECT_EQ(widget->pos(), QPoint(units.toPixelsX(control.x), units.toPixelsY(control.y)));
        EXPECT_EQ(widget->width(), units.toPixelsX(control.width));
        // TabStop gives keyboard focus only to kinds the user can operate; labels, group boxes and
        // icons never take it.
        const bool takesFocus = (control.styles & TabStop) && control.kind != ControlKind::StaticText
            && control.kind != ControlKind::GroupBox && control.kind != ControlKind::StaticIcon;
        EXPECT_EQ(widget->focusPolicy() != Qt::NoFocus, takesFocus);
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            EXPECT_EQ(button->isDefault(), bool(control.styles & DefaultButton));
        }
        if (auto* label = qobject_cast<QLabel*>(widget); label && control.kind == ControlKind::StaticText) {
            EXPECT_EQ(bool(label->alignment() & Qt::AlignRight), bool(control.styles & RightAligned));
        }
        if (auto* list = qobject_cast<QComboBox*>(widget)) {
            // -1 means no entry is selected.
            EXPECT_EQ(list->currentIndex(), -1) << "no list has a selection until the program makes one";
        }
        if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            EXPECT_FALSE(box->isChecked());
        }
    }
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(dialogTemplate.caption));
    EXPECT_EQ(dialog.size(), QSize(units.toPixelsX(dialogTemplate.width), units.toPixelsY(dialogTemplate.height)));
    EXPECT_EQ(bool(dialog.windowFlags() & Qt::WindowMinimizeButtonHint), dialogTemplate.minimiseBox);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
}

// Each template gets a readable name: the one with IDD_ABOUTBOX is AboutBox, and any other is
// MainWindow.
INSTANTIATE_TEST_SUITE_P(Templates, DialogBuilderTest, ::testing::Values(&ConfigDialogTemplate(), &AboutBoxTemplate()),
                         [](const ::testing::TestParamInfo<const DialogTemplate*>& tested) {
                             return tested.param->id == IDD_ABOUTBOX ? std::string("AboutBox")
                                                                     : std::string("MainWindow");
                         });

// Units follow the font the dialog really got: 4 horizontal units are one average letter width and
// 8 vertical units are one line height, so a base width of 6 px makes toPixelsX(4) equal to 6.
TEST(DialogUnits, FollowTheFontActuallyUsed)
{
    QDialog dialog;
    BuildDialog(dialog, ConfigDialogTemplate());
    const DialogUnits units = DialogUnits::Of(dialog.font());
    const QFontMetrics metrics(dialog.font());
    EXPECT_EQ(units.baseHeight, metrics.height());
    // A quarter of the average letter width per horizontal unit, within rounding.
    const double average = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0;
    EXPECT_NEAR(units.baseWidth, average, 1.0);
    EXPECT_EQ(units.toPixelsX(4), units.baseWidth);
    EXPECT_EQ(units.toPixelsY(8), units.baseHeight);
    // The font family must cover Chinese, since the captions are Chinese.
    EXPECT_TRUE(QFontInfo(dialog.font()).family().contains("WenQuanYi") || QFontInfo(dialog.font()).family() == "宋体"
                || QFontInfo(dialog.font()).family().contains("CJK"))
        << QFontInfo(dialog.font()).family().toStdString() << ": a face that shows the Chinese captions";
}

// The main window's controls are checked against the template once, as the window is
// built: a row of another kind than the window's control, or a missing row, stops it there.
struct BrokenRow {
    const char* name;
    int id;
    // nullopt removes the row; a kind replaces the row's kind.
    std::optional<ControlKind> kind; // none: the row is gone
    const char* refusal;
};

void PrintTo(const BrokenRow& row, std::ostream* os)
{
    *os << row.name;
}

class MainControlsDeathTest : public ::testing::TestWithParam<BrokenRow> {};

// The main window's controls are checked against the template as they are built, so a row of the
// wrong kind or a missing row must end the process with the given message.
TEST_P(MainControlsDeathTest, ABrokenTemplateStopsTheWindowAsItIsBuilt)
{
    // The "threadsafe" style re-runs the test binary for the death test rather than forking the
    // running process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const BrokenRow& broken = GetParam();
    // A copy, so the shared template stays intact for other tests.
    DialogTemplate dialogTemplate = ConfigDialogTemplate();
    auto& rows = dialogTemplate.controls;
    const auto row
        = std::find_if(rows.begin(), rows.end(), [&](const ControlTemplate& c) { return c.id == broken.id; });
    ASSERT_NE(row, rows.end());
    if (broken.kind)
        row->kind = *broken.kind;
    else
        rows.erase(row);

    QDialog dialog;
    // The refusal is a regular expression, which is why the parentheses in the cases are escaped.
    EXPECT_DEATH(BuildMainWindow(dialog, dialogTemplate), broken.refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MainControlsDeathTest,
    ::testing::Values(BrokenRow{"CheckBoxAsPushButton", IDC_COMM_TEST, ControlKind::PushButton,
                                "IDC_COMM_TEST \\(1032\\) is a QPushButton in the dialog template, not a QCheckBox"},
                      BrokenRow{"ListAsEdit", IDC_BAUD, ControlKind::Edit,
                                "IDC_BAUD \\(1011\\) is a QLineEdit in the dialog template"},
                      BrokenRow{"RowMissing", IDC_SEND, std::nullopt,
                                "the dialog template has no control 1029 for a QPushButton"}),
    ::testing::PrintToStringParamName());

} // namespace
