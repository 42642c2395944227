// Read and Config: the two exchanges with the module, each ending in one message.
#include "app/ConfigDialog.h"

#include "app/BusyCursor.h"
#include "app/ControlValues.h"
#include "app/MessageBox.h"
#include "config/HexCodec.h"
#include "config/ModuleConfig.h"
#include "config/ModuleProtocol.h"
#include "texts/Messages.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

void ConfigDialog::OnRead()
{
    showCollectedNow();
    m_exchangeRunning = true;
    m_port->purge(true, true);
    // Only the checks change: the line stays as it is.
    SetChecked(m_controls.autoRepeat, false);
    SetChecked(m_controls.commTest, false);
    m_controls.read->setEnabled(false);

    ExchangeResult read;
    {
        const BusyCursor busy;
        read = ReadModuleConfig(*m_port);
    }
    if (read.ok()) {
        SetText(m_controls.configText, QString::fromStdString(BytesToHex(read.config)));
        ApplyConfigText();
    }
    ShowMessage(this, MessageText(read.ok() ? Message::ReadSucceeded : Message::Timeout, m_language));
    m_controls.read->setEnabled(true);
    endExchange();
}

void ConfigDialog::OnConfig()
{
    showCollectedNow();
    m_exchangeRunning = true;
    m_port->purge(true, true);
    SetChecked(m_controls.autoRepeat, false);
    SetChecked(m_controls.commTest, false);
    m_controls.config->setEnabled(false);

    const QString configText = m_controls.configText->text();
    Message outcome = Message::IllegalParameter;
    if (configText.size() == kConfigTextLength) {
        ModuleConfig config{};
        HexToBytes(configText.toStdString(), config, kConfigTextLength);
        const BusyCursor busy;
        // The window tells a verified write from every other outcome, all of them one message.
        outcome = WriteModuleConfig(*m_port, config).ok() ? Message::ConfigSucceeded : Message::ErrorResponse;
    }
    ShowMessage(this, MessageText(outcome, m_language));
    m_controls.config->setEnabled(true);
    endExchange();
}

// A device lost during the exchange has been reported by its outcome; the port closes now.
void ConfigDialog::endExchange()
{
    m_exchangeRunning = false;
    if (std::exchange(m_deviceLostInExchange, false))
        OnOpenClose();
}
