#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

// Every message of the program: modal, owned by the main window, one OK button,
// titled with the program's display name. Returns once the user has dismissed it.
void ShowMessage(QWidget* owner, const QString& text, QMessageBox::Icon icon = QMessageBox::NoIcon,
                 const QString& informativeText = QString());

// Closes the owner's message boxes that show text and are still open.
void DismissMessage(QWidget* owner, const QString& text);

// The program file's name without its extension.
QString DisplayName();

// Called with each box just before it runs, so that tests can read and dismiss it.
using MessageObserver = std::function<void(QMessageBox&)>;
void SetMessageObserver(MessageObserver observer);
