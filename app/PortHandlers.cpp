// The serial port of the window: opening, closing, choosing it, and the two operating modes.
#include "app/ConfigDialog.h"

#include "app/Captions.h"
#include "app/MessageBox.h"
#include "resources/ResourceIds.h"
#include "terminal/TestModeSettings.h"

#include <QComboBox>

void ConfigDialog::OpenPort()
{
    const QString name = text(IDC_PORT);
    if (!m_port.open(name)) {
        ShowMessage(this, MessageText(Message::OpenFailed, isChinese(), name), QMessageBox::Warning,
                    OpenFailureReason(m_port.openFailure(), m_port.devicePath(), m_port.openErrorText(), isChinese()));
        return;
    }
    if (!m_port.applyLineSettings(kConfigurationMode)) {
        ShowMessage(this, MessageText(Message::PortConfigError, isChinese()));
        return;
    }
    m_port.purge(true, true);
}

void ConfigDialog::OnOpenClose()
{
    showCollectedNow();
    if (!m_port.isOpen()) {
        OpenPort();
        if (!m_port.isOpen())
            return;
        setText(IDC_OPEN_CLOSE, OpenCloseCaption(true, isChinese()));
        enable(IDC_COMM_TEST, true);
        setChecked(IDC_COMM_TEST, false);
        enable(IDC_CONFIG, true);
        enable(IDC_READ, true);
        return;
    }
    m_port.close();
    setText(IDC_OPEN_CLOSE, OpenCloseCaption(false, isChinese()));
    for (int id : {IDC_CONFIG, IDC_READ, IDC_SEND, IDC_AUTO_REPEAT, IDC_DISPLAY_TIME, IDC_COMM_TEST})
        enable(id, false);
}

void ConfigDialog::OnSelChangePort()
{
    showCollectedNow();
    if (m_port.isOpen()) {
        m_port.close();
        setText(IDC_OPEN_CLOSE, OpenCloseCaption(false, isChinese()));
        // Display Time keeps its state here, unlike when the port is closed by its button.
        for (int id : {IDC_CONFIG, IDC_READ, IDC_SEND, IDC_AUTO_REPEAT, IDC_COMM_TEST})
            enable(id, false);
    }
    OnOpenClose();
}

void ConfigDialog::ApplyOperatingMode()
{
    showCollectedNow();
    const bool testMode = isChecked(IDC_COMM_TEST);
    const LineSettings settings = testMode
        ? TestModeSettings(text(IDC_BAUD).toStdString(), text(IDC_DATA_BITS).toStdString(),
                           list(IDC_PARITY)->currentIndex(), list(IDC_STOP_BITS)->currentIndex())
        : kConfigurationMode;

    if (!m_port.applyLineSettings(settings)) {
        ShowMessage(this, MessageText(Message::PortConfigError, isChinese()));
        OnOpenClose();
        return;
    }
    m_port.purge(true, true);
    if (testMode) {
        enable(IDC_CONFIG, false);
        enable(IDC_READ, false);
        enable(IDC_AUTO_REPEAT, true);
        enable(IDC_DISPLAY_TIME, true);
        enable(IDC_SEND, true);
    } else {
        enable(IDC_AUTO_REPEAT, false);
        enable(IDC_DISPLAY_TIME, false);
        enable(IDC_SEND, false);
        enable(IDC_CONFIG, true);
        enable(IDC_READ, true);
    }
}
