#include "app/AccessibleNames.h"

#include "resources/ResourceIds.h"

const std::vector<LabelledList>& LabelledLists()
{
    static const std::vector<LabelledList> kLists{
        {IDC_LABEL_BAND, IDC_BAND},           {IDC_LABEL_CHANNEL, IDC_CHANNEL},     {IDC_LABEL_COM_TYPE, IDC_COM_TYPE},
        {IDC_LABEL_BAUD, IDC_BAUD},           {IDC_LABEL_DATA_BITS, IDC_DATA_BITS}, {IDC_LABEL_PARITY, IDC_PARITY},
        {IDC_LABEL_STOP_BITS, IDC_STOP_BITS},
    };
    return kLists;
}

const std::vector<AccessibleName>& AccessibleNameTable()
{
    static const std::vector<AccessibleName> kNames{
        {IDC_PORT, "串口", "Port"},
        {IDC_SEND_TEXT, "发送", "Send"},
        {IDC_RECEIVE_TEXT, "接收", "Receive"},
        {IDC_CONFIG_TEXT, "配置文本", "Configuration text"},
    };
    return kNames;
}
