/*
 * Looks up each terminal text in Chinese or English from one table, indexed by its TerminalText
 * value. Rows must follow the enum's order; each row carries its id so that a debug build's
 * assertion catches a misplaced row. (&X) marks a menu accelerator, and %1 and %2 are filled by
 * number with QString::arg, so the Chinese NotHex text can name %2 before %1.
 */
#include "app/TerminalTexts.h"

#include <QtGlobal>

namespace {

// id serves only the order check in TerminalTextOf.
struct Entry {
    TerminalText id;
    const char* chinese;
    const char* english;
};

// In the order of TerminalText. The menus' letters keep clear of the text boxes' own
// entries (Undo, Redo, Cut, Copy, Paste, Copy Link Location).
const Entry kTexts[] = {
    {TerminalText::ReceiveMenu, "接收框菜单", "Receive box menu"},
    {TerminalText::ShowAsText, "按文本显示(&X)", "Show as te&xt"},
    {TerminalText::ShowAsHex, "按十六进制显示(&H)", "Show as &hex"},
    {TerminalText::Encoding, "编码(&E)", "&Encoding"},
    {TerminalText::EncodingSystem, "系统(&S)", "&System"},
    {TerminalText::EncodingGb18030, "&GB18030", "&GB18030"},
    {TerminalText::Clear, "清空(&A)", "Cle&ar"},
    {TerminalText::SaveReceived, "接收内容另存为(&V)...", "Sa&ve received as..."},
    {TerminalText::CaptureToFile, "捕获到文件(&F)...", "Capture to &file..."},
    {TerminalText::StopCapture, "停止捕获(&F)", "Stop capture (&F)"},
    {TerminalText::SendMenu, "发送框菜单", "Send box menu"},
    {TerminalText::SendAsText, "按文本发送(&X)", "Send as te&xt"},
    {TerminalText::SendAsHex, "按十六进制发送(&H)", "Send as &hex"},
    {TerminalText::RepeatEvery, "重发周期(&V)", "Repeat e&very"},
    {TerminalText::Milliseconds, "%1 毫秒", "%1 ms"},
    {TerminalText::Seconds, "%1 秒", "%1 s"},
    {TerminalText::SaveTitle, "接收内容另存为", "Save received as"},
    {TerminalText::SaveAsText, "显示的文本 (*.txt)", "Text as shown (*.txt)"},
    {TerminalText::SaveRaw, "原始字节 (*.bin)", "Raw bytes (*.bin)"},
    {TerminalText::CaptureTitle, "捕获到文件", "Capture to file"},
    {TerminalText::CaptureLog, "收发日志 (*.log)", "Log of both directions (*.log)"},
    {TerminalText::CaptureRaw, "接收的原始字节 (*.bin)", "Received bytes, raw (*.bin)"},
    {TerminalText::SaveFailed, "无法保存到 %1：%2", "Cannot save to %1: %2"},
    {TerminalText::CaptureOpenFailed, "无法捕获到 %1：%2", "Cannot capture to %1: %2"},
    {TerminalText::CaptureStopped, "捕获已停止，无法写入 %1：%2", "Capture stopped, cannot write to %1: %2"},
    {TerminalText::NotHex, "发送内容不是十六进制：第 %2 个字符“%1”。未发送任何内容。",
     "The text to send is not hex: \"%1\" at position %2. Nothing was sent."},
    {TerminalText::EchoTooLong,
     "%1 字节在 %2 波特下收发需要 %3 毫秒，超过了 %4 的重发周期：回波不能在一个周期内完整显示。",
     "At %2 baud, %1 bytes take %3 ms there and back, more than the repeat period of %4 allows: their echo "
     "will not show whole under one stamp."},
};

} // namespace

QString TerminalTextOf(TerminalText id, bool chinese)
{
    // The enum value is the row index: ShowAsText is 1, the second row. A row out of order fails
    // the assertion in a debug build and gives the wrong text in a release build.
    const Entry& entry = kTexts[static_cast<int>(id)];
    Q_ASSERT(entry.id == id);
    // The literals are UTF-8, so they are decoded as UTF-8 rather than Latin-1.
    return QString::fromUtf8(chinese ? entry.chinese : entry.english);
}
