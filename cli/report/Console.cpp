/*
 * Writes results to standard output and everything else to standard error as UTF-8, flushing each
 * write. A failed output write is remembered so that main can report it once the run is over.
 */
#include "cli/report/Console.h"

#include <cerrno>
#include <cstdio>

namespace {

int g_outputError = 0; // errno of the first failure to write standard output

} // namespace

bool PrintOut(const QByteArray& bytes)
{
    const auto size = static_cast<std::size_t>(bytes.size());
    if (std::fwrite(bytes.constData(), 1, size, stdout) == size && std::fflush(stdout) == 0)
        return true;
    // Only the first failure is kept. A stream error that leaves errno at zero still counts, as
    // EIO.
    if (g_outputError == 0)
        g_outputError = errno != 0 ? errno : EIO;
    return false;
}

bool PrintOut(const QString& text)
{
    return PrintOut(text.toUtf8());
}

QString OutputFailure()
{
    return g_outputError != 0 ? qt_error_string(g_outputError) : QString();
}

void PrintError(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}
