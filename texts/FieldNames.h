#pragma once

#include "texts/Text.h"

// What the fields of the configuration are called. The window and the command line share
// each Chinese word; in English the window's captions have their own spelling ("DataBit"),
// and the command line writes its labels in lower case ("data bits").
struct FieldName {
    const char* chinese;
    const char* windowEnglish;
    const char* commandLineEnglish;

    // The label beside the field's list in the window.
    constexpr Text caption() const { return {chinese, windowEnglish}; }
    // The field as the command line's output and messages name it.
    constexpr Text label() const { return {chinese, commandLineEnglish}; }
};

inline constexpr FieldName kBandName{"频段", "Band", "band"};
inline constexpr FieldName kChannelName{"信道", "Channel", "channel"};
inline constexpr FieldName kInterfaceTypeName{"串口类型", "ComType", "type"};
inline constexpr FieldName kBaudName{"波特率", "Baud", "baud"};
inline constexpr FieldName kDataBitsName{"数据位", "DataBit", "data bits"};
inline constexpr FieldName kParityName{"校验位", "Parity", "parity"};
inline constexpr FieldName kStopBitsName{"停止位", "StopBit", "stop bits"};
// The seven bytes as 14 digits: the window's text box (named for screen readers), the
// command line's last line of a configuration.
inline constexpr FieldName kConfigTextName{"配置文本", "Configuration text", "text"};
