#include "app/Messages.h"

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
    return QString();
}

QString OpenFailureReason(OpenFailure failure, const QString& device, const QString& detail, bool chinese)
{
    switch (failure) {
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
        if (!detail.isEmpty()) // the lock file that holds the port
            return chinese ? QStringLiteral("%1 正被另一个程序使用（锁文件 %2）。如果没有程序在用它，请删除该文件。")
                                 .arg(device, detail)
                           : QStringLiteral("%1 is in use by another program, by its lock file %2. If no program "
                                            "uses the port, remove that file.")
                                 .arg(device, detail);
        return chinese ? QStringLiteral("%1 正被另一个程序使用。").arg(device)
                       : QStringLiteral("%1 is in use by another program.").arg(device);
    case OpenFailure::Other:
    case OpenFailure::None: break;
    }
    return chinese ? QStringLiteral("%1：%2").arg(device, detail) : QStringLiteral("%1: %2").arg(device, detail);
}

QString DeviceLostReason(const QString& device, bool chinese)
{
    return chinese
        ? QStringLiteral("设备 %1 已不在（被拔出或已关闭），串口已关闭。请检查连接，然后重新打开串口。").arg(device)
        : QStringLiteral("The device %1 has gone (unplugged or switched off), so the port is closed. "
                         "Check the connection, then open the port again.")
              .arg(device);
}
