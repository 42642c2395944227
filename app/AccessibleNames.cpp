#include "app/AccessibleNames.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

std::vector<LabelledList> LabelledLists(const MainControls& c)
{
    return {
        {c.bandLabel, c.band},         {c.channelLabel, c.channel},   {c.comTypeLabel, c.comType},
        {c.baudLabel, c.baud},         {c.dataBitsLabel, c.dataBits}, {c.parityLabel, c.parity},
        {c.stopBitsLabel, c.stopBits},
    };
}

std::vector<AccessibleName> AccessibleNameTable(const MainControls& c)
{
    return {
        {c.port, "串口", "Port"},
        {c.sendText, "发送", "Send"},
        {c.receiveText, "接收", "Receive"},
        {c.configText, "配置文本", "Configuration text"},
    };
}
