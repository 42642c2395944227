// The test terminal: the send text goes out on Send or every tick with AutoRepeat, and
// each tick shows what arrived.
#include "ConfigDialog.h"

#include "ResourceIds.h"

#include <QPlainTextEdit>

void ConfigDialog::OnSend()
{
    const QByteArray bytes = bytesOf(IDC_SEND_TEXT);
    m_port.write(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
}

void ConfigDialog::OnTimer()
{
    if (!isChecked(IDC_COMM_TEST))
        return;
    if (isChecked(IDC_AUTO_REPEAT))
        OnSend();
    else
        m_timer.start(); // the next tick falls due a full period from now

    const QByteArray chunk = m_receiver.drain(m_port);
    const std::optional<QByteArray> shown = ComposeReceiveText(
        bytesOf(IDC_RECEIVE_TEXT), chunk, isChecked(IDC_DISPLAY_TIME) ? TimeStamp() : QByteArray());
    if (!shown)
        return;
    setText(IDC_RECEIVE_TEXT, QString::fromLocal8Bit(*shown));
    QPlainTextEdit* box = multiLineEdit(IDC_RECEIVE_TEXT);
    box->moveCursor(QTextCursor::End);
    box->ensureCursorVisible();
}
