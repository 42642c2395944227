#include "app/Captions.h"

#include "serial/PortLocation.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <type_traits>

void ShowCaption(const CaptionedControl& control, const QString& caption)
{
    std::visit(
        [&caption](auto* shown) {
            if constexpr (std::is_same_v<decltype(shown), QGroupBox*>)
                shown->setTitle(caption);
            else
                shown->setText(caption);
        },
        control);
}

std::vector<Caption> CaptionTable(const MainControls& c)
{
    return {
        {c.configGroup, "配置", "Config"},
        {c.bandLabel, "频段", "Band"},
        {c.channelLabel, "信道", "Channel"},
        {c.comTypeLabel, "串口类型", "ComType"},
        {c.baudLabel, "波特率", "Baud"},
        {c.dataBitsLabel, "数据位", "DataBit"},
        {c.parityLabel, "校验位", "Parity"},
        {c.stopBitsLabel, "停止位", "StopBit"},
        {c.config, "配置", "Config"},
        {c.read, "读取", "Read"},
        {c.exit, "退出", "Exit"},
        {c.commTestGroup, "通讯测试", "Comm Test"},
        {c.send, "发送", "Send"},
        {c.autoRepeat, "自动重发", "AutoRepeat"},
        {c.displayTime, "显示时间", "Append Time"},
        {c.commTest, "通讯测试/配置", "Comm Test/Config"},
    };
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
