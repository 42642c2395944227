/*
 * Describes the configuration window as a DialogTemplate. The port row runs along the top, a group
 * of labelled drop-down lists for the module settings sits on the left, and a communication-test
 * group with send and receive text sits on the right. After the controls come the initial entries
 * of each list, keyed by control identifier.
 */
#include "resources/DialogTemplate.h"
#include "resources/ResourceIds.h"

namespace {

// Every drop-down list takes tab focus and scrolls vertically.
constexpr unsigned kList = TabStop | VerticalScroll;

// Each entry's text equals its index, 0 to 255, so a list position reads directly as a channel
// number.
std::vector<std::string> ChannelEntries()
{
    std::vector<std::string> entries;
    for (int channel = 0; channel <= 255; ++channel)
        entries.push_back(std::to_string(channel));
    return entries;
}

} // namespace

// Returns the same template on every call. Since creation order is tab order, Exit comes first
// when tabbing and Display Time last.
const DialogTemplate& ConfigDialogTemplate()
{
    using K = ControlKind;
    // Built once, which also runs ChannelEntries only once. Each label sits at x 15 and is 32
    // wide, ending at 47, and its list begins at 51 on the same y. The rows are 46, 65, 84, 103,
    // 122, 141 and 160, each 19 units apart. The Config group spans x 7 to 192 and the Comm Test
    // group 195 to 329, the right edge of the top frame. The Com Type row and the config text
    // start hidden, and Config, Read, Send, AutoRepeat and Display Time start disabled.
    static const DialogTemplate kTemplate{
        IDD_CONFIG_DIALOG,
        "Norvane配置工具 V1.1",
        "宋体",
        10,
        335,
        194,
        true,
        {
            {IDC_EXIT, "IDC_EXIT", K::PushButton, "Exit", 277, 11, 46, 14, true, true, TabStop},
            {IDC_CONFIG, "IDC_CONFIG", K::PushButton, "Config", 127, 94, 44, 24, true, false, TabStop},
            {IDC_READ, "IDC_READ", K::PushButton, "Read", 127, 133, 44, 24, true, false, TabStop},
            {IDC_PORT, "IDC_PORT", K::DropDownList, "", 10, 12, 51, 169, true, true, kList},
            {IDC_OPEN_CLOSE, "IDC_OPEN_CLOSE", K::PushButton, "Open", 65, 11, 46, 14, true, true, TabStop},
            {IDC_BAND, "IDC_BAND", K::DropDownList, "", 51, 46, 62, 56, true, true, kList},
            {IDC_CHANNEL, "IDC_CHANNEL", K::DropDownList, "", 51, 65, 62, 217, true, true, kList},
            {IDC_COM_TYPE, "IDC_COM_TYPE", K::DropDownList, "", 51, 84, 62, 56, false, true, kList},
            {IDC_BAUD, "IDC_BAUD", K::DropDownList, "", 51, 103, 62, 124, true, true, kList},
            {IDC_DATA_BITS, "IDC_DATA_BITS", K::DropDownList, "", 51, 122, 62, 56, true, true, kList},
            {IDC_PARITY, "IDC_PARITY", K::DropDownList, "", 51, 141, 62, 56, true, true, kList},
            {IDC_STOP_BITS, "IDC_STOP_BITS", K::DropDownList, "", 51, 160, 62, 56, true, true, kList},
            {IDC_LANGUAGE, "IDC_LANGUAGE", K::CheckBox, "中文/English", 118, 12, 59, 12, true, true, TabStop},
            {IDC_CONFIG_TEXT, "IDC_CONFIG_TEXT", K::Edit, "", 130, 174, 48, 13, false, true,
             Border | AutoHorizontalScroll | TabStop},
            {IDC_LABEL_BAND, "IDC_LABEL_BAND", K::StaticText, "Band", 15, 46, 32, 9, true, true,
             RightAligned | StartsGroup},
            {IDC_LABEL_COM_TYPE, "IDC_LABEL_COM_TYPE", K::StaticText, "Com Type", 15, 84, 32, 9, false, true,
             RightAligned | StartsGroup},
            {IDC_LABEL_BAUD, "IDC_LABEL_BAUD", K::StaticText, "Baud", 15, 103, 32, 9, true, true,
             RightAligned | StartsGroup},
            {IDC_LABEL_DATA_BITS, "IDC_LABEL_DATA_BITS", K::StaticText, "Data Bit", 15, 122, 32, 9, true, true,
             RightAligned | StartsGroup},
            {IDC_LABEL_PARITY, "IDC_LABEL_PARITY", K::StaticText, "Parity", 15, 141, 32, 9, true, true,
             RightAligned | StartsGroup},
            {IDC_LABEL_STOP_BITS, "IDC_LABEL_STOP_BITS", K::StaticText, "Stop Bit", 15, 160, 32, 9, true, true,
             RightAligned | StartsGroup},
            {IDC_LABEL_CHANNEL, "IDC_LABEL_CHANNEL", K::StaticText, "Channel", 15, 65, 32, 9, true, true,
             RightAligned | StartsGroup},
            {IDC_CONFIG_GROUP, "IDC_CONFIG_GROUP", K::GroupBox, "Config", 7, 36, 185, 151, true, true, 0},
            {IDC_STATIC, "", K::GroupBox, "", 7, 7, 322, 23, true, true, 0},
            {IDC_FREQUENCY, "IDC_FREQUENCY", K::StaticText, "Static", 119, 49, 60, 26, true, true,
             Border | CenterVertically | StartsGroup},
            {IDC_SEND_TEXT, "IDC_SEND_TEXT", K::MultiLineEdit, "", 199, 45, 124, 41, true, true,
             Border | VerticalScroll | WantReturn | TabStop},
            {IDC_SEND, "IDC_SEND", K::PushButton, "Send", 203, 86, 47, 14, true, false, TabStop},
            {IDC_AUTO_REPEAT, "IDC_AUTO_REPEAT", K::CheckBox, "AutoRepeat", 256, 86, 53, 13, true, false, TabStop},
            {IDC_RECEIVE_TEXT, "IDC_RECEIVE_TEXT", K::MultiLineEdit, "", 200, 118, 124, 69, true, true,
             Border | VerticalScroll | TabStop},
            {IDC_COMM_TEST, "IDC_COMM_TEST", K::CheckBox, "Comm Test/Config", 188, 12, 79, 12, true, true, TabStop},
            {IDC_COMM_TEST_GROUP, "IDC_COMM_TEST_GROUP", K::GroupBox, "Comm Test", 195, 36, 134, 151, true, true, 0},
            {IDC_DISPLAY_TIME, "IDC_DISPLAY_TIME", K::CheckBox, "Display Time", 256, 103, 62, 13, true, false, TabStop},
        },
        {
            {IDC_PORT,
             {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9", "COM10", "COM11", "COM12"}},
            {IDC_BAND, {"300M", "400M", "800M", "900M"}},
            {IDC_CHANNEL, ChannelEntries()},
            {IDC_COM_TYPE, {"COM1, TTL", "COM2, RS232", "COM2, RS485"}},
            {IDC_BAUD, {"1200", "2400", "4800", "9600 ", "19200", "28800", "38400", "57600", "76800", "115200"}},
            {IDC_DATA_BITS, {"8", "9"}},
            {IDC_PARITY, {"None", "Odd", "Even"}},
            {IDC_STOP_BITS, {"1", "2"}},
        },
    };
    // Com Type gets its entries even though the control starts hidden.
    return kTemplate;
}
