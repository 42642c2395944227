// The test terminal: the send text goes out on Send or every tick with AutoRepeat, and
// each tick shows what arrived. Nothing here waits on the port: the bytes of a tick are
// collected while the window goes on, and shown when the line falls quiet.
#include "app/ConfigDialog.h"

#include "app/ControlValues.h"
#include "app/MessageBox.h"
#include "terminal/HexText.h"
#include "terminal/RepeatPeriod.h"
#include "texts/Messages.h"
#include "texts/TerminalTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>

void ConfigDialog::OnSend()
{
    const std::optional<QByteArray> bytes = bytesToSend(false);
    if (!bytes)
        return;
    m_port->send(*bytes);
    m_traffic.append(TrafficRecord::Direction::Out, *bytes);
}

void ConfigDialog::OnTimer()
{
    if (!m_controls.commTest->isChecked())
        return;
    // Only a window held up for long finds the last tick's collection still running.
    if (m_collector.isCollecting())
        showReceived(m_collector.takeAll(), TerminalReceiver::End::Tick);
    if (m_controls.autoRepeat->isChecked()) {
        if (const std::optional<QByteArray> bytes = bytesToSend(true)) {
            m_port->send(*bytes);
            m_traffic.append(TrafficRecord::Direction::Out, *bytes);
            warnIfEchoOutlastsPeriod(bytes->size());
        }
    } else {
        m_timer.start(); // the next tick falls due a full period from now
    }
    m_collector.start();
}

std::optional<QByteArray> ConfigDialog::bytesToSend(bool onTick)
{
    if (!m_menus->hexSend())
        return Encoded(TextOf(m_controls.sendText), m_menus->encoding());
    auto parsed = ParseHexSend(m_controls.sendText->toPlainText());
    if (const auto* refusal = std::get_if<HexRefusal>(&parsed)) {
        const QString text = kNotHexToSend.in(m_language).arg(refusal->character, QString::number(refusal->position));
        if (!onTick)
            ShowMessage(this, text);
        else if (!std::exchange(m_refusalTold, true))
            tellLater(text);
        return std::nullopt;
    }
    return std::get<QByteArray>(std::move(parsed));
}

// Once for a period and a send text: the echo of a repeat that the line cannot carry back
// within the tick shows split over two ticks. The period of old says nothing, as before.
void ConfigDialog::warnIfEchoOutlastsPeriod(qsizetype bytes)
{
    const std::chrono::milliseconds period = m_menus->period();
    if (period == kDefaultRepeatPeriod || m_echoOutlastsPeriodTold || EchoFitsPeriod(bytes, m_testLine, period))
        return;
    m_echoOutlastsPeriodTold = true;
    const auto lineTime = std::chrono::duration_cast<std::chrono::milliseconds>((bytes + 2) * ByteTime(m_testLine));
    tellLater(kEchoTooLong.in(m_language)
                  .arg(QString::number(bytes), QString::number(m_testLine.baudRate), QString::number(lineTime.count()),
                       m_menus->periodText()));
}

void ConfigDialog::showReceived(const QByteArray& arrived, TerminalReceiver::End end)
{
    const QByteArray shown = m_receiver.take(arrived, end);
    // Only new bytes get a stamp: bytes kept back belong under the stamp before them.
    const QByteArray stamp = !arrived.isEmpty() && m_controls.displayTime->isChecked() ? TimeStamp() : QByteArray();
    QPlainTextEdit* box = m_controls.receiveText;
    const TextEncoding encoding = m_menus->encoding();
    const bool hex = m_menus->hexView();
    // Both views start over where the text view does.
    const QByteArray textBefore = hex ? m_textWhileHex : Encoded(TextOf(box), encoding);
    const std::optional<QByteArray> text = ComposeReceiveText(textBefore, shown, stamp);
    if (text && textBefore.size() > kReceiveLimit)
        m_showings.startOver();
    if (arrived.isEmpty() && !text)
        return;
    m_showings.add(stamp, end);

    if (!hex) {
        if (!text)
            return;
        SetText(box, Decoded(*text, encoding));
    } else {
        if (text)
            m_textWhileHex = *text;
        if (arrived.isEmpty())
            return;
        SetText(box, QString::fromLatin1(m_showings.asHex()));
    }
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
// closes the port as Open/Close does, then waits for the device to come back. An exchange
// with the module reports its own failure.
void ConfigDialog::onDeviceLost()
{
    if (m_exchangeRunning) {
        m_deviceLostInExchange = true;
        return;
    }
    const QString device = m_device;
    const QString name = m_controls.port->currentText();
    showCollectedNow();
    closeAndAwaitDevice();
    ShowMessage(this, MessageText(Message::DeviceLost, m_language, name), QMessageBox::Warning,
                DeviceLostReason(device, name, watchesForReconnect(), m_language));
}
