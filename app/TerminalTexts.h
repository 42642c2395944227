#pragma once

#include <QString>

// The texts of the test terminal's menus and of what they report, in both languages.
enum class TerminalText {
    ReceiveMenu,
    ShowAsText,
    ShowAsHex,
    Encoding,
    EncodingSystem,
    EncodingGb18030,
    Clear,
    SaveReceived,
    CaptureToFile,
    StopCapture,
    SendMenu,
    SendAsText,
    SendAsHex,
    RepeatEvery,
    Milliseconds,
    Seconds,
    SaveTitle,
    SaveAsText,
    SaveRaw,
    CaptureTitle,
    CaptureLog,
    CaptureRaw,
    SaveFailed,
    CaptureOpenFailed,
    CaptureStopped,
    NotHex,
    EchoTooLong,
};

// The text in the language of the moment; %1, %2... are left for the caller to fill.
QString TerminalTextOf(TerminalText id, bool chinese);
