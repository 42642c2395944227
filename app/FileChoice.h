#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// A file the user chose to write to, and which of the offered kinds (index into filters).
struct FileChoice {
    QString path;
    int kind;
};

// Asks for a file to write, modal, owned by the window; nothing when the user cancels.
std::optional<FileChoice> ChooseFileToWrite(QWidget* owner, const QString& title, const QStringList& filters);

// Answers in the user's place, so that tests can choose; none to ask the user again.
using FileChooser = std::function<std::optional<FileChoice>(const QString& title, const QStringList& filters)>;
void SetFileChooser(FileChooser chooser);
