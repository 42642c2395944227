// The test terminal: the send text goes out on Send or every tick with AutoRepeat, and
// each tick shows what arrived. Nothing here waits on the port: the bytes of a tick are
// collected while the window goes on, and shown when the line falls quiet.
#include "app/ConfigDialog.h"

#include "app/Captions.h"
#include "app/MessageBox.h"
#include "resources/ResourceIds.h"

#include <QPlainTextEdit>

void ConfigDialog::OnSend()
{
    const QByteArray bytes = bytesOf(IDC_SEND_TEXT);
    m_port.send(bytes);
    m_traffic.append(TrafficRecord::Direction::Out, bytes);
}

void ConfigDialog::OnTimer()
{
    if (!isChecked(IDC_COMM_TEST))
        return;
    // Only a window held up for long finds the last tick's collection still running.
    if (m_collector.isCollecting())
        showReceived(m_collector.takeAll(), TerminalReceiver::End::Tick);
    if (isChecked(IDC_AUTO_REPEAT))
        OnSend();
    else
        m_timer.start(); // the next tick falls due a full period from now
    m_collector.start();
}

void ConfigDialog::showReceived(const QByteArray& arrived, TerminalReceiver::End end)
{
    const QByteArray shown = m_receiver.take(arrived, end);
    // Only new bytes get a stamp: bytes kept back belong under the stamp before them.
    const bool stamp = !arrived.isEmpty() && isChecked(IDC_DISPLAY_TIME);
    const std::optional<QByteArray> text
        = ComposeReceiveText(bytesOf(IDC_RECEIVE_TEXT), shown, stamp ? TimeStamp() : QByteArray());
    if (!text)
        return;
    setText(IDC_RECEIVE_TEXT, QString::fromLocal8Bit(*text));
    QPlainTextEdit* box = multiLineEdit(IDC_RECEIVE_TEXT);
    box->moveCursor(QTextCursor::End);
    box->ensureCursorVisible();
}

// Whatever ends the terminal's mode (leaving test mode, closing or changing the port,
// Read, Config, the window's end) shows what the running tick has collected at once, so
// that nothing is lost and nothing turns up after the mode has ended.
void ConfigDialog::showCollectedNow()
{
    showReceived(m_collector.isCollecting() ? m_collector.takeAll() : QByteArray(), TerminalReceiver::End::ModeEnded);
}

// The device went away under the open port: the user is told once, and the window
// closes the port as Open/Close does. An exchange with the module reports its own failure.
void ConfigDialog::onDeviceLost()
{
    if (m_exchangeRunning) {
        m_deviceLostInExchange = true;
        return;
    }
    const QString device = m_port.devicePath();
    showCollectedNow();
    OnOpenClose();
    ShowMessage(this, MessageText(Message::DeviceLost, isChinese(), text(IDC_PORT)), QMessageBox::Warning,
                DeviceLostReason(device, isChinese()));
}
