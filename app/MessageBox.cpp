/*
 * Shows and closes the program's message boxes, and lets tests set an observer that sees each box
 * just before it runs.
 */
#include "app/MessageBox.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

MessageObserver& Observer()
{
    static MessageObserver observer;
    return observer;
}

} // namespace

QString DisplayName()
{
    // For example, a program file named tool.exe gives the title "tool", and one named a.b.exe
    // gives "a.b".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void SetMessageObserver(MessageObserver observer)
{
    Observer() = std::move(observer);
}

void ShowMessage(QWidget* owner, const QString& text, QMessageBox::Icon icon, const QString& informativeText)
{
    QMessageBox box(icon, DisplayName(), text, QMessageBox::Ok, owner);
    box.setInformativeText(informativeText);
    if (Observer())
        Observer()(box);
    box.exec();
}

void DismissMessage(QWidget* owner, const QString& text)
{
    // Only visible boxes whose text matches exactly are closed; accept ends their exec, so the
    // waiting ShowMessage returns.
    for (QMessageBox* box : owner->findChildren<QMessageBox*>()) {
        if (box->isVisible() && box->text() == text)
            box->accept();
    }
}
