#pragma once

#include <QString>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// Values the window's handlers set and read on its controls. A value set by the program
// raises no event: the control's signals are blocked meanwhile. Multi-line fields give and
// take their line breaks as CR LF, as the line carries them.

void SetChecked(QAbstractButton* box, bool checked);
void SelectEntry(QComboBox* list, int index);
void SetText(QLineEdit* edit, const QString& text);
void SetText(QPlainTextEdit* edit, const QString& text);
QString TextOf(const QPlainTextEdit* edit);
