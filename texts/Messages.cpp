/*
 * Turns outcomes into sentences in the language asked: a switch over Message, a switch over the
 * kind of open failure, and per-setting wording for line settings a device did not keep. Each text
 * is a Text pair written in place, chosen by Text::in and filled by QString::arg. MessageText,
 * ParityName and SettingText return an empty string for a value outside their enumerators;
 * OpenFailureReason falls back to the device and the system's words.
 */
#include "texts/Messages.h"

#include "texts/Text.h"

#include <QStringList>

QString MessageText(Message message, Language language, const QString& portName)
{
    switch (message) {
    // %1 takes portName. When called without one, it is filled with the empty default and the name
    // drops out.
    case Message::OpenFailed: return Text{"打开%1失败!", "Open%1Failed!"}.in(language).arg(portName);
    case Message::PortConfigError: return Text{"串口设置出错!", "COM port config error!"}.in(language);
    case Message::IllegalParameter: return Text{"参数错误!", "Illeagle para!"}.in(language);
    case Message::ErrorResponse: return Text{"没有响应或应答错误!", "Error response!"}.in(language);
    case Message::ConfigSucceeded: return Text{"配置成功!", "Config succeeded!"}.in(language);
    case Message::Timeout: return Text{"没有响应!", "Timeout!"}.in(language);
    case Message::ReadSucceeded: return Text{"读取成功!", "Reading succeeded!"}.in(language);
    case Message::DeviceLost: return Text{"%1已断开!", "%1 disconnected!"}.in(language).arg(portName);
    }
    // Reached only for a value outside the enumerators, since every case returns.
    return QString();
}

QString OpenFailureReason(const OpenResult& opened, Language language)
{
    const QString& device = opened.device;
    switch (opened.failure) {
    case OpenFailure::NoSuchDevice:
        return Text{"设备 %1 不存在：请检查模块是否已连接。",
                    "There is no device %1: check that the module is plugged in."}
            .in(language)
            .arg(device);
    case OpenFailure::NoPermission:
        return Text{
            "没有使用 %1 的权限：请把用户加入 dialout 组（sudo usermod -aG dialout $USER），然后注销并重新登录。",
            "No permission to use %1: add your user to the dialout group (sudo usermod -aG dialout $USER), "
            "then log out and in again."}
            .in(language)
            .arg(device);
    case OpenFailure::InUse:
        // A known lock file changes the advice: the user is told which file to remove if no
        // program really holds the port.
        if (!opened.lockFile.isEmpty())
            return Text{"%1 正被另一个程序使用（锁文件 %2）。如果没有程序在用它，请删除该文件。",
                        "%1 is in use by another program, by its lock file %2. If no program uses the port, remove "
                        "that file."}
                .in(language)
                .arg(device, opened.lockFile);
        return Text{"%1 正被另一个程序使用。", "%1 is in use by another program."}.in(language).arg(device);
    case OpenFailure::UnknownHost:
        return Text{"找不到 %1 中的主机：请检查主机名，或改用 IP 地址。",
                    "The host in %1 is not known: check its name, or give its address."}
            .in(language)
            .arg(device);
    case OpenFailure::SystemConsole: {
        // The ports folder is portsEntry up to its last slash: "/home/u/ports/COM3" gives
        // "/home/u/ports", which the mkdir -p line creates before ln links the entry. An entry
        // with no slash makes lastIndexOf return -1, and QString::left then returns the whole
        // entry.
        const QString folder = opened.portsEntry.left(opened.portsEntry.lastIndexOf(QLatin1Char('/')));
        return Text{"%1 是系统控制台（内核在这里输出消息）：仅凭固定对照表找到它的串口名不会打开它。请在串口文件夹中把"
                    "这个名称链接到模块所在的串口（把 /dev/ttyUSB0 换成模块的设备；模块就在 %1 上时，换成 %1）：\n"
                    "mkdir -p %2 && ln -sf /dev/ttyUSB0 %3",
                    "%1 is the system console, where the kernel writes its messages: a name that leads there only "
                    "through the fixed table does not open it. Link the name to the module's port in the ports folder "
                    "(the module's device in place of /dev/ttyUSB0; %1 itself if the module is there):\n"
                    "mkdir -p %2 && ln -sf /dev/ttyUSB0 %3"}
            .in(language)
            .arg(device, folder, opened.portsEntry);
    }
    // Other and None leave the switch and get the device followed by the system's own words.
    case OpenFailure::Other:
    case OpenFailure::None: break;
    }
    return Text{"%1：%2", "%1: %2"}.in(language).arg(device, opened.systemText);
}

namespace {

QString ParityName(Parity parity, Language language)
{
    switch (parity) {
    case Parity::None: return Text{"无校验", "no parity"}.in(language);
    case Parity::Odd: return Text{"奇校验", "odd parity"}.in(language);
    case Parity::Even: return Text{"偶校验", "even parity"}.in(language);
    }
    return QString();
}

// One setting of settings as the user knows it: the baud rate as the list shows it, the others with their name.
QString SettingText(LineSetting setting, const LineSettings& settings, Language language)
{
    switch (setting) {
    case LineSetting::BaudRate: return QString::number(settings.baudRate);
    case LineSetting::DataBits: return Text{"%1 位数据位", "%1 data bits"}.in(language).arg(settings.byteSize);
    case LineSetting::Parity: return ParityName(settings.parity, language);
    case LineSetting::StopBits:
        // Any stop size other than Two reads as one stop bit.
        return settings.stopBits == StopBits::Two ? Text{"2 位停止位", "2 stop bits"}.in(language)
                                                  : Text{"1 位停止位", "1 stop bit"}.in(language);
    }
    return QString();
}

} // namespace

QString RefusedSettingsReason(const LineSettings& asked, const LineSettings& held, Language language)
{
    QStringList parts;
    // Builds one clause per setting that SettingsNotKept names, in its order, each worded from
    // asked and held alike; if none is named, the result is an empty string. For example, asking
    // 28800 with odd parity against a device holding 9600 with no parity gives "asked 28800, the
    // device keeps 9600; asked odd parity, the device keeps no parity".
    for (const LineSetting setting : SettingsNotKept(asked, held))
        parts << Text{"请求 %1，设备保持 %2", "asked %1, the device keeps %2"}.in(language).arg(
            SettingText(setting, asked, language), SettingText(setting, held, language));
    // The Chinese clauses are joined by a full-width semicolon with no space.
    return parts.join(Text{"；", "; "}.in(language));
}

QString DeviceLostReason(const QString& device, const QString& portName, bool awaited, Language language)
{
    // awaited picks the advice: without waiting, the user must reopen the port; with waiting, %2
    // names the port the window watches and tells how to stop.
    if (!awaited)
        return Text{"设备 %1 已不在（被拔出或已关闭），串口已关闭。请检查连接，然后重新打开串口。",
                    "The device %1 has gone (unplugged or switched off), so the port is closed. Check the connection, "
                    "then open the port again."}
            .in(language)
            .arg(device);
    return Text{"设备 %1 已不在（被拔出或已关闭），串口已关闭。窗口会等待 %2 重新通向该设备，然后自动打开串口。"
                "要停止等待，请点击“打开”（立即重试一次）或选择其他串口。",
                "The device %1 has gone (unplugged or switched off), so the port is closed. The window waits for %2 "
                "to lead to the device again, then opens the port by itself. To stop waiting, click Open (one try, "
                "at once) or pick another port."}
        .in(language)
        .arg(device, portName);
}
