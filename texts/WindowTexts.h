#pragma once

#include "texts/Text.h"

// The window's own words: the captions its language switch changes, besides the fields'
// (texts/FieldNames.h), and what a screen reader or a tooltip says.

inline constexpr Text kConfigCaption{"配置", "Config"}; // the frame of the lists, and the button
inline constexpr Text kReadCaption{"读取", "Read"};
inline constexpr Text kExitCaption{"退出", "Exit"};
inline constexpr Text kCommTestCaption{"通讯测试", "Comm Test"};
inline constexpr Text kSendCaption{"发送", "Send"}; // the button, and the box it sends
inline constexpr Text kAutoRepeatCaption{"自动重发", "AutoRepeat"};
inline constexpr Text kAppendTimeCaption{"显示时间", "Append Time"};
inline constexpr Text kCommTestModeCaption{"通讯测试/配置", "Comm Test/Config"};
inline constexpr Text kOpenCaption{"打开", "Open"};
inline constexpr Text kCloseCaption{"关闭", "Close"};

// Screen-reader names of the controls that have no caption of their own.
inline constexpr Text kPortListName{"串口", "Port"};
inline constexpr Text kReceiveBoxName{"接收", "Receive"};

// The port list's tooltip: where the chosen name leads.
inline constexpr Text kMissingDeviceTip{"%1 → %2（不存在）", "%1 → %2 (missing)"};
inline constexpr Text kLinkTip{"\n链接：%1", "\nLink: %1"};

// The Open/Close button's tooltip while the window waits for a lost port's device: the
// port's name, and where the device is looked for.
inline constexpr Text kReconnectWaitTip{
    "正在等待 %1 的设备在 %2 重新出现，出现后串口会自动打开。点击“打开”或选择其他串口即停止等待。",
    "Waiting for %1's device to be back at %2; the port then opens by itself. "
    "Click Open, or pick another port, to stop waiting."};
