// The test terminal: the send text goes out on Send or every tick with AutoRepeat, and
// each tick shows what arrived. Nothing here waits on the port: the bytes of a tick are
// collected while the window goes on, and shown when the line falls quiet.
#include "app/ConfigDialog.h"

#include "app/ControlValues.h"
#include "app/MessageBox.h"
#include "texts/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>

void ConfigDialog::OnSend()
{
    const QByteArray bytes = TextOf(m_controls.sendText).toLocal8Bit();
    m_port->send(bytes);
    m_traffic.append(TrafficRecord::Direction::Out, bytes);
}

void ConfigDialog::OnTimer()
{
    if (!m_controls.commTest->isChecked())
        return;
    // Only a window held up for long finds the last tick's collection still running.
    if (m_collector.isCollecting())
        showReceived(m_collector.takeAll(), TerminalReceiver::End::Tick);
    if (m_controls.autoRepeat->isChecked())
        OnSend();
    else
        m_timer.start(); // the next tick falls due a full period from now
    m_collector.start();
}

void ConfigDialog::showReceived(const QByteArray& arrived, TerminalReceiver::End end)
{
    const QByteArray shown = m_receiver.take(arrived, end);
    // Only new bytes get a stamp: bytes kept back belong under the stamp before them.
    const bool stamp = !arrived.isEmpty() && m_controls.displayTime->isChecked();
    QPlainTextEdit* box = m_controls.receiveText;
    const std::optional<QByteArray> text
        = ComposeReceiveText(TextOf(box).toLocal8Bit(), shown, stamp ? TimeStamp() : QByteArray());
    if (!text)
        return;
    SetText(box, QString::fromLocal8Bit(*text));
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
    const QString device = m_device;
    showCollectedNow();
    OnOpenClose();
    ShowMessage(this, MessageText(Message::DeviceLost, m_language, m_controls.port->currentText()),
                QMessageBox::Warning, DeviceLostReason(device, m_language));
}
