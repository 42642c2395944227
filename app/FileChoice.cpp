/*
 * Asks for a file to write, through a chooser set for tests or else through Qt's save dialog, and
 * reports the path and which filter the user picked.
 */
#include "app/FileChoice.h"

#include <QFileDialog>

namespace {

FileChooser& Chooser()
{
    static FileChooser chooser;
    return chooser;
}

} // namespace

void SetFileChooser(FileChooser chooser)
{
    Chooser() = std::move(chooser);
}

std::optional<FileChoice> ChooseFileToWrite(QWidget* owner, const QString& title, const QStringList& filters)
{
    if (Chooser())
        return Chooser()(title, filters);
    QString chosenFilter = filters.value(0);
    const QString path
        = QFileDialog::getSaveFileName(owner, title, QString(), filters.join(QStringLiteral(";;")), &chosenFilter);
    if (path.isEmpty())
        return std::nullopt;
    // A chosen filter not found among filters gives -1, which becomes kind 0.
    return FileChoice{path, static_cast<int>(std::max<qsizetype>(0, filters.indexOf(chosenFilter)))};
}
