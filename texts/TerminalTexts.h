/*
 * Holds the test terminal's menu captions, file-dialog titles and filters, and its error texts,
 * each as a Text pair. & marks a menu item's access letter, which the Chinese sets in brackets
 * after the words.
 */
#pragma once

#include "texts/Text.h"

// The test terminal's menus and what they report. The menus' access letters keep clear of
// the text boxes' own entries (Undo, Redo, Cut, Copy, Paste, Copy Link Location).

inline constexpr Text kReceiveMenu{"接收框菜单", "Receive box menu"};
inline constexpr Text kShowAsText{"按文本显示(&X)", "Show as te&xt"};
inline constexpr Text kShowAsHex{"按十六进制显示(&H)", "Show as &hex"};
inline constexpr Text kEncodingMenu{"编码(&E)", "&Encoding"};
inline constexpr Text kEncodingSystem{"系统(&S)", "&System"};
inline constexpr Text kEncodingGb18030{"&GB18030", "&GB18030"};
inline constexpr Text kClearReceived{"清空(&A)", "Cle&ar"};
inline constexpr Text kSaveReceived{"接收内容另存为(&V)...", "Sa&ve received as..."};
inline constexpr Text kCaptureToFile{"捕获到文件(&F)...", "Capture to &file..."};
// Keeps F, the same access letter as kCaptureToFile, and in English also writes it in brackets.
inline constexpr Text kStopCapture{"停止捕获(&F)", "Stop capture (&F)"};
inline constexpr Text kSendMenu{"发送框菜单", "Send box menu"};
inline constexpr Text kSendAsText{"按文本发送(&X)", "Send as te&xt"};
inline constexpr Text kSendAsHex{"按十六进制发送(&H)", "Send as &hex"};
inline constexpr Text kRepeatEvery{"重发周期(&V)", "Repeat e&very"};
inline constexpr Text kPeriodMilliseconds{"%1 毫秒", "%1 ms"};
inline constexpr Text kPeriodSeconds{"%1 秒", "%1 s"};
inline constexpr Text kSaveTitle{"接收内容另存为", "Save received as"};
inline constexpr Text kSaveAsText{"显示的文本 (*.txt)", "Text as shown (*.txt)"};
inline constexpr Text kSaveRaw{"原始字节 (*.bin)", "Raw bytes (*.bin)"};
inline constexpr Text kCaptureTitle{"捕获到文件", "Capture to file"};
inline constexpr Text kCaptureLog{"收发日志 (*.log)", "Log of both directions (*.log)"};
inline constexpr Text kCaptureRaw{"接收的原始字节 (*.bin)", "Received bytes, raw (*.bin)"};
inline constexpr Text kSaveFailed{"无法保存到 %1：%2", "Cannot save to %1: %2"};
inline constexpr Text kCaptureOpenFailed{"无法捕获到 %1：%2", "Cannot capture to %1: %2"};
inline constexpr Text kCaptureStopped{"捕获已停止，无法写入 %1：%2", "Capture stopped, cannot write to %1: %2"};
// The Chinese names the position %2 before the character %1; because arg matches markers by
// number, one call fills both languages.
inline constexpr Text kNotHexToSend{"发送内容不是十六进制：第 %2 个字符“%1”。未发送任何内容。",
                                    "The text to send is not hex: \"%1\" at position %2. Nothing was sent."};
// %1 is the bytes, %2 the baud rate, %3 the milliseconds there and back, and %4 the repeat period.
inline constexpr Text kEchoTooLong{
    "%1 字节在 %2 波特下收发需要 %3 毫秒，超过了 %4 的重发周期：回波不能在一个周期内完整显示。",
    "At %2 baud, %1 bytes take %3 ms there and back, more than the repeat period of %4 allows: their echo "
    "will not show whole under one stamp."};
