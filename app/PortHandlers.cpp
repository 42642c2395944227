// The serial port of the window: opening, closing, choosing it, and the two operating modes.
#include "app/ConfigDialog.h"

#include "app/Captions.h"
#include "app/ControlValues.h"
#include "app/MessageBox.h"
#include "terminal/TestModeSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

void ConfigDialog::OpenPort()
{
    const QString name = m_controls.port->currentText();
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
    const MainControls& c = m_controls;
    if (!m_port.isOpen()) {
        OpenPort();
        if (!m_port.isOpen())
            return;
        c.openClose->setText(OpenCloseCaption(true, isChinese()));
        c.commTest->setEnabled(true);
        SetChecked(c.commTest, false);
        c.config->setEnabled(true);
        c.read->setEnabled(true);
        return;
    }
    m_port.close();
    c.openClose->setText(OpenCloseCaption(false, isChinese()));
    for (QWidget* control : QWidgetList{c.config, c.read, c.send, c.autoRepeat, c.displayTime, c.commTest})
        control->setEnabled(false);
}

void ConfigDialog::OnSelChangePort()
{
    showCollectedNow();
    if (m_port.isOpen()) {
        m_port.close();
        const MainControls& c = m_controls;
        c.openClose->setText(OpenCloseCaption(false, isChinese()));
        // Display Time keeps its state here, unlike when the port is closed by its button.
        for (QWidget* control : QWidgetList{c.config, c.read, c.send, c.autoRepeat, c.commTest})
            control->setEnabled(false);
    }
    OnOpenClose();
}

void ConfigDialog::ApplyOperatingMode()
{
    showCollectedNow();
    const MainControls& c = m_controls;
    const bool testMode = c.commTest->isChecked();
    const LineSettings settings = testMode
        ? TestModeSettings(c.baud->currentText().toStdString(), c.dataBits->currentText().toStdString(),
                           c.parity->currentIndex(), c.stopBits->currentIndex())
        : kConfigurationMode;

    if (!m_port.applyLineSettings(settings)) {
        ShowMessage(this, MessageText(Message::PortConfigError, isChinese()));
        OnOpenClose();
        return;
    }
    m_port.purge(true, true);
    if (testMode) {
        c.config->setEnabled(false);
        c.read->setEnabled(false);
        c.autoRepeat->setEnabled(true);
        c.displayTime->setEnabled(true);
        c.send->setEnabled(true);
    } else {
        c.autoRepeat->setEnabled(false);
        c.displayTime->setEnabled(false);
        c.send->setEnabled(false);
        c.config->setEnabled(true);
        c.read->setEnabled(true);
    }
}
