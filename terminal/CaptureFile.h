#pragma once

#include "terminal/TextEncoding.h"
#include "terminal/TrafficRecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringDecoder>

// One line of a capture log for a chunk of the terminal's traffic, tab-separated: local date
// and time with milliseconds, in or out, the bytes as hex pairs, and their text with
// control characters escaped (\r, \n, \t, \\, \xHH), so that each chunk stays one line.
//   2026-03-01 14:03:27.120	in	41 42 0D 0A	AB\r\n
// text is the chunk's text, decoded by the caller.
QByteArray CaptureLine(const QDateTime& when, TrafficRecord::Direction direction, const QByteArray& bytes,
                       const QString& text);

// A capture of the terminal's traffic to a file, chunk by chunk as it passes. Each chunk
// goes to the system in one write and is not buffered here, so that what the file holds
// is never behind the line by more than the chunk being written.
class CaptureFile {
public:
    // Log: a line per chunk both ways. Raw: the bytes received, as they came.
    enum class Format { Log, Raw };

    // Starts a capture into path, replacing what the file held. False when the file cannot
    // be opened; errorString says why.
    bool open(const QString& path, Format format, TextEncoding encoding);
    bool isOpen() const { return m_file.isOpen(); }
    QString fileName() const { return m_file.fileName(); }
    void close();

    // False when the file did not take the whole chunk; errorString says why. A character
    // split between two chunks shows in the line of the chunk that completes it.
    bool write(TrafficRecord::Direction direction, const QByteArray& bytes); // stamped now
    bool write(TrafficRecord::Direction direction, const QByteArray& bytes, const QDateTime& when);
    QString errorString() const { return m_file.errorString(); }

private:
    QFile m_file;
    Format m_format = Format::Log;
    // Each direction's text, with a character split between chunks kept until it is whole.
    QStringDecoder m_inText;
    QStringDecoder m_outText;
};
