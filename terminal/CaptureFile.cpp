/*
 * Turns terminal traffic into capture files. CaptureLine builds one tab-separated log line, and
 * CaptureFile writes either such lines or the raw received bytes, flushing after each chunk. Each
 * direction keeps its own stateful decoder from open onward, so a character split across chunks is
 * finished only by a later chunk of the same direction.
 */
#include "terminal/CaptureFile.h"

#include "terminal/HexText.h"

namespace {

QByteArray Escaped(const QString& text)
{
    QByteArray escaped;
    // Works on UTF-8 bytes: those of 0x80 and up pass as they are, so non-ASCII characters stay
    // whole. Other control bytes become two hex digits, so 0x1B gives \x1B and 0x05 gives \x05.
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '\r': escaped += "\\r"; break;
        case '\n': escaped += "\\n"; break;
        case '\t': escaped += "\\t"; break;
        case '\\': escaped += "\\\\"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                escaped
                    += "\\x" + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0').toUpper();
            else
                escaped += c;
        }
    }
    return escaped;
}

QStringDecoder DecoderFor(TextEncoding encoding)
{
    return encoding == TextEncoding::Gb18030 ? QStringDecoder("GB18030") : QStringDecoder(QStringConverter::System);
}

} // namespace

QByteArray CaptureLine(const QDateTime& when, TrafficRecord::Direction direction, const QByteArray& bytes,
                       const QString& text)
{
    QByteArray line = when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
    line += direction == TrafficRecord::Direction::In ? "\tin\t" : "\tout\t";
    line += HexPairs(bytes);
    line += '\t';
    line += Escaped(text);
    line += '\n';
    return line;
}

bool CaptureFile::open(const QString& path, Format format, TextEncoding encoding)
{
    close();
    m_format = format;
    // Fresh decoders on each open, so a character left unfinished by an earlier capture is
    // dropped.
    m_inText = DecoderFor(encoding);
    m_outText = DecoderFor(encoding);
    m_file.setFileName(path);
    return m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
}

void CaptureFile::close()
{
    m_file.close();
}

// Only a log line needs the time, and reading the local time looks at the time zone each time.
bool CaptureFile::write(TrafficRecord::Direction direction, const QByteArray& bytes)
{
    return write(direction, bytes, m_format == Format::Log ? QDateTime::currentDateTime() : QDateTime());
}

bool CaptureFile::write(TrafficRecord::Direction direction, const QByteArray& bytes, const QDateTime& when)
{
    const bool in = direction == TrafficRecord::Direction::In;
    QByteArray chunk;
    if (m_format == Format::Raw) {
        // A raw capture keeps only received bytes; outgoing chunks count as written.
        if (!in)
            return true;
        chunk = bytes;
    } else {
        chunk = CaptureLine(when, direction, bytes, (in ? m_inText : m_outText).decode(bytes));
    }
    return m_file.write(chunk) == chunk.size() && m_file.flush();
}
