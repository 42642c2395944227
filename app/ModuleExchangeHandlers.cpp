// Read and Config: the two exchanges with the module, each ending in one message.
#include "app/ConfigDialog.h"

#include "app/BusyCursor.h"
#include "app/Captions.h"
#include "app/MessageBox.h"
#include "config/HexCodec.h"
#include "config/ModuleConfig.h"
#include "config/ModuleProtocol.h"
#include "resources/ResourceIds.h"

#include <utility>

void ConfigDialog::OnRead()
{
    showCollectedNow();
    m_exchangeRunning = true;
    m_port.purge(true, true);
    // Only the checks change: the line stays as it is.
    setChecked(IDC_AUTO_REPEAT, false);
    setChecked(IDC_COMM_TEST, false);
    enable(IDC_READ, false);

    ConfigReply reply{};
    bool received = false;
    {
        const BusyCursor busy;
        received = ReadModuleConfig(m_port, reply);
    }
    if (received) {
        setText(IDC_CONFIG_TEXT, QString::fromStdString(BytesToHex(std::span(reply).subspan(1))));
        ApplyConfigText();
    }
    ShowMessage(this, MessageText(received ? Message::ReadSucceeded : Message::Timeout, isChinese()));
    enable(IDC_READ, true);
    endExchange();
}

void ConfigDialog::OnConfig()
{
    showCollectedNow();
    m_exchangeRunning = true;
    m_port.purge(true, true);
    setChecked(IDC_AUTO_REPEAT, false);
    setChecked(IDC_COMM_TEST, false);
    enable(IDC_CONFIG, false);

    const QString configText = text(IDC_CONFIG_TEXT);
    Message outcome = Message::IllegalParameter;
    if (configText.size() == kConfigTextLength) {
        const BusyCursor busy;
        // The window tells a verified write from every other outcome, all of them one message.
        const bool verified = WriteModuleConfig(m_port, configText.toStdString()) == WriteOutcome::Verified;
        outcome = verified ? Message::ConfigSucceeded : Message::ErrorResponse;
    }
    ShowMessage(this, MessageText(outcome, isChinese()));
    enable(IDC_CONFIG, true);
    endExchange();
}

// A device lost during the exchange has been reported by its outcome; the port closes now.
void ConfigDialog::endExchange()
{
    m_exchangeRunning = false;
    if (std::exchange(m_deviceLostInExchange, false))
        OnOpenClose();
}
