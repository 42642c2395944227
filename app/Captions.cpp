#include "app/Captions.h"

#include "resources/ResourceIds.h"
#include "serial/PortLocation.h"

const std::vector<Caption>& CaptionTable()
{
    static const std::vector<Caption> kTable{
        {IDC_CONFIG_GROUP, "配置", "Config"},
        {IDC_LABEL_BAND, "频段", "Band"},
        {IDC_LABEL_CHANNEL, "信道", "Channel"},
        {IDC_LABEL_COM_TYPE, "串口类型", "ComType"},
        {IDC_LABEL_BAUD, "波特率", "Baud"},
        {IDC_LABEL_DATA_BITS, "数据位", "DataBit"},
        {IDC_LABEL_PARITY, "校验位", "Parity"},
        {IDC_LABEL_STOP_BITS, "停止位", "StopBit"},
        {IDC_CONFIG, "配置", "Config"},
        {IDC_READ, "读取", "Read"},
        {IDC_EXIT, "退出", "Exit"},
        {IDC_COMM_TEST_GROUP, "通讯测试", "Comm Test"},
        {IDC_SEND, "发送", "Send"},
        {IDC_AUTO_REPEAT, "自动重发", "AutoRepeat"},
        {IDC_DISPLAY_TIME, "显示时间", "Append Time"},
        {IDC_COMM_TEST, "通讯测试/配置", "Comm Test/Config"},
    };
    return kTable;
}

QString OpenCloseCaption(bool portOpen, bool chinese)
{
    if (portOpen)
        return chinese ? QStringLiteral("关闭") : QStringLiteral("Close");
    return chinese ? QStringLiteral("打开") : QStringLiteral("Open");
}

QString PortTooltip(const QString& listedName, bool chinese)
{
    const PortLocation location = LocatePort(listedName);
    QString tip;
    if (location.exists())
        tip = QStringLiteral("%1 → %2").arg(listedName, location.device);
    else
        tip = chinese ? QStringLiteral("%1 → %2（不存在）").arg(listedName, location.shownDevice())
                      : QStringLiteral("%1 → %2 (missing)").arg(listedName, location.shownDevice());
    if (location.isLink())
        tip += chinese ? QStringLiteral("\n链接：%1").arg(location.path)
                       : QStringLiteral("\nLink: %1").arg(location.path);
    return tip;
}
