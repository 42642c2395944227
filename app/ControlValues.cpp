/*
 * Sets and reads control values with the control's signals blocked for the call, so a change made
 * by the program runs none of the handlers wired to those signals. Multi-line boxes convert
 * between CR LF and the editor's own breaks.
 */
#include "app/ControlValues.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>

void SetChecked(QAbstractButton* box, bool checked)
{
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
}

void SelectEntry(QComboBox* list, int index)
{
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(index);
}

void SetText(QLineEdit* edit, const QString& text)
{
    const QSignalBlocker quiet(edit);
    edit->setText(text);
}

void SetText(QPlainTextEdit* edit, const QString& text)
{
    const QSignalBlocker quiet(edit);
    // Each CR LF is cut to LF first, so it makes one line break in the editor rather than two.
    edit->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

QString TextOf(const QPlainTextEdit* edit)
{
    // The raw text, as toPlainText would turn non-breaking spaces into plain ones.
    return edit->document()
        ->toRawText()
        .replace(QChar::ParagraphSeparator, QLatin1String("\r\n"))
        .replace(QChar::LineSeparator, QLatin1String("\r\n"));
}
