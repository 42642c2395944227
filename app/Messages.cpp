/*
 * Composes the texts users see for the outcomes of opening, configuring, reading and losing a
 * port, in Chinese or in English. Every function picks the language from the chinese flag and
 * fills in device names or settings with QString::arg. RefusedSettingsReason builds on two local
 * helpers that name one line setting as the user knows it.
 */
#include "app/Messages.h"

#include <QStringList>

QString MessageText(Message message, bool chinese, const QString& portName)
{
    switch (message) {
    case Message::OpenFailed:
        return chinese ? QStringLiteral("打开") + portName + QStringLiteral("失败!")
                       : QStringLiteral("Open") + portName + QStringLiteral("Failed!");
    case Message::PortConfigError:
        return chinese ? QStringLiteral("串口设置出错!") : QStringLiteral("COM port config error!");
    case Message::IllegalParameter: return chinese ? QStringLiteral("参数错误!") : QStringLiteral("Illeagle para!");
    case Message::ErrorResponse:
        return chinese ? QStringLiteral("没有响应或应答错误!") : QStringLiteral("Error response!");
    case Message::ConfigSucceeded: return chinese ? QStringLiteral("配置成功!") : QStringLiteral("Config succeeded!");
    case Message::Timeout: return chinese ? QStringLiteral("没有响应!") : QStringLiteral("Timeout!");
    case Message::ReadSucceeded: return chinese ? QStringLiteral("读取成功!") : QStringLiteral("Reading succeeded!");
    case Message::DeviceLost:
        return chinese ? portName + QStringLiteral("已断开!") : portName + QStringLiteral(" disconnected!");
    }
    // Reached only for a value outside the enumerators, and then gives an empty string.
    return QString();
}

QString OpenFailureReason(const OpenResult& opened, bool chinese)
{
    const QString& device = opened.device;
    switch (opened.failure) {
    case OpenFailure::NoSuchDevice:
        return chinese ? QStringLiteral("设备 %1 不存在：请检查模块是否已连接。").arg(device)
                       : QStringLiteral("There is no device %1: check that the module is plugged in.").arg(device);
    case OpenFailure::NoPermission:
        return chinese ? QStringLiteral("没有使用 %1 的权限：请把用户加入 dialout 组"
                                        "（sudo usermod -aG dialout $USER），然后注销并重新登录。")
                             .arg(device)
                       : QStringLiteral("No permission to use %1: add your user to the dialout group "
                                        "(sudo usermod -aG dialout $USER), then log out and in again.")
                             .arg(device);
    case OpenFailure::InUse:
        // When a lock file is known, the reason names it so that the user can remove one that no
        // program holds; otherwise only the busy device is named.
        if (!opened.lockFile.isEmpty())
            return chinese ? QStringLiteral("%1 正被另一个程序使用（锁文件 %2）。如果没有程序在用它，请删除该文件。")
                                 .arg(device, opened.lockFile)
                           : QStringLiteral("%1 is in use by another program, by its lock file %2. If no program "
                                            "uses the port, remove that file.")
                                 .arg(device, opened.lockFile);
        return chinese ? QStringLiteral("%1 正被另一个程序使用。").arg(device)
                       : QStringLiteral("%1 is in use by another program.").arg(device);
    case OpenFailure::UnknownHost:
        return chinese
            ? QStringLiteral("找不到 %1 中的主机：请检查主机名，或改用 IP 地址。").arg(device)
            : QStringLiteral("The host in %1 is not known: check its name, or give its address.").arg(device);
    // Other and None fall through to the general text: the device, then the system's own words.
    // For example, device "d" and systemText "x" give "d: x".
    case OpenFailure::Other:
    case OpenFailure::None: break;
    }
    return chinese ? QStringLiteral("%1：%2").arg(device, opened.systemText)
                   : QStringLiteral("%1: %2").arg(device, opened.systemText);
}

namespace {

QString ParityName(Parity parity, bool chinese)
{
    switch (parity) {
    case Parity::None: return chinese ? QStringLiteral("无校验") : QStringLiteral("no parity");
    case Parity::Odd: return chinese ? QStringLiteral("奇校验") : QStringLiteral("odd parity");
    case Parity::Even: return chinese ? QStringLiteral("偶校验") : QStringLiteral("even parity");
    }
    // A parity outside the three enumerators gives an empty name.
    return QString();
}

// One setting of settings as the user knows it: the baud rate as the list shows it, the others with their name.
QString SettingText(LineSetting setting, const LineSettings& settings, bool chinese)
{
    switch (setting) {
    // The baud rate appears as the bare number, for example 9600 as "9600".
    case LineSetting::BaudRate: return QString::number(settings.baudRate);
    case LineSetting::DataBits:
        return (chinese ? QStringLiteral("%1 位数据位") : QStringLiteral("%1 data bits")).arg(settings.byteSize);
    case LineSetting::Parity: return ParityName(settings.parity, chinese);
    case LineSetting::StopBits:
        // Any value other than StopBits::Two counts as one stop bit. Chinese writes a number with
        // one word, while English picks singular or plural, for example "1 stop bit" against "2
        // stop bits".
        if (chinese)
            return QStringLiteral("%1 位停止位").arg(settings.stopBits == StopBits::Two ? 2 : 1);
        return settings.stopBits == StopBits::Two ? QStringLiteral("2 stop bits") : QStringLiteral("1 stop bit");
    }
    return QString();
}

} // namespace

// Gives one clause per setting that SettingsNotKept reports, in the order it reports them, with
// both values in the chosen language. For example, asking for 115200 while the device holds 9600
// gives "asked 115200, the device keeps 9600". If no setting is reported, the result is an empty
// string.
QString RefusedSettingsReason(const LineSettings& asked, const LineSettings& held, bool chinese)
{
    QStringList parts;
    for (const LineSetting setting : SettingsNotKept(asked, held))
        parts << (chinese ? QStringLiteral("请求 %1，设备保持 %2") : QStringLiteral("asked %1, the device keeps %2"))
                     .arg(SettingText(setting, asked, chinese), SettingText(setting, held, chinese));
    // Chinese clauses are joined with a full-width semicolon, English ones with "; ".
    return parts.join(chinese ? QStringLiteral("；") : QStringLiteral("; "));
}

QString DeviceLostReason(const QString& device, bool chinese)
{
    return chinese
        ? QStringLiteral("设备 %1 已不在（被拔出或已关闭），串口已关闭。请检查连接，然后重新打开串口。").arg(device)
        : QStringLiteral("The device %1 has gone (unplugged or switched off), so the port is closed. "
                         "Check the connection, then open the port again.")
              .arg(device);
}
