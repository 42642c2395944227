// The serial port of the window: opening, closing, choosing it, and the two operating modes.
#include "app/ConfigDialog.h"

#include "app/Captions.h"
#include "app/ControlValues.h"
#include "app/MessageBox.h"
#include "terminal/TestModeSettings.h"
#include "texts/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

void ConfigDialog::OpenPort()
{
    const QString name = m_controls.port->currentText();
    const PortLocation location = LocatePort(name);
    // Made before the open, so that a link made anew from then on counts.
    std::unique_ptr<PortReturnWait> returnWait = MakePortReturnWait(location);
    // If the open fails, returnWait is dropped with this scope, so a failed open leaves no
    // reconnect watch.
    const OpenResult opened = openAt(location);
    if (!opened) {
        ShowMessage(this, MessageText(Message::OpenFailed, m_language, name), QMessageBox::Warning,
                    OpenFailureReason(opened, m_language));
        return;
    }
    // The wait is kept once the open succeeds, even if the line settings below are then refused.
    m_returnWait = std::move(returnWait);
    // A refusal leaves the port open and unpurged; applyLineSettings has already shown the
    // message.
    if (!applyLineSettings(kConfigurationMode))
        return;
    m_port->purge(true, true);
}

OpenResult ConfigDialog::openAt(const PortLocation& location)
{
    // The new port replaces m_port before the open is tried, so even after a failure m_port is
    // this unopened port. m_device is also set whether or not the open succeeds.
    usePort(MakePort(location));
    const OpenResult opened = m_port->open(location);
    m_device = opened.device;
    return opened;
}

void ConfigDialog::usePort(std::unique_ptr<Port> port)
{
    // The collector and the deviceLost connection are moved to the new port before ownership
    // moves, and the previous port is destroyed when m_port is reassigned.
    m_collector.usePort(*port);
    connect(port.get(), &Port::deviceLost, this, &ConfigDialog::onDeviceLost);
    m_port = std::move(port);
}

bool ConfigDialog::applyLineSettings(const LineSettings& settings)
{
    const LineSettingsResult applied = m_port->applyLineSettings(settings);
    // The informative text lists the refused settings only when the port reports the settings it
    // held; otherwise it stays empty.
    if (!applied)
        ShowMessage(this, MessageText(Message::PortConfigError, m_language), QMessageBox::NoIcon,
                    applied.held ? RefusedSettingsReason(settings, *applied.held, m_language) : QString());
    return applied.accepted;
}

void ConfigDialog::OnOpenClose()
{
    showCollectedNow();
    // Every click ends a running reconnect watch, whether it opens or closes the port.
    stopReconnectWatch();
    const MainControls& c = m_controls;
    if (!m_port->isOpen()) {
        OpenPort();
        // The buttons change only if OpenPort left the port open.
        if (m_port->isOpen())
            showPortOpened();
        return;
    }
    m_port->close();
    c.openClose->setText(OpenCloseCaption(false, m_language));
    for (QWidget* control : QWidgetList{c.config, c.read, c.send, c.autoRepeat, c.displayTime, c.commTest})
        control->setEnabled(false);
}

void ConfigDialog::showPortOpened()
{
    const MainControls& c = m_controls;
    c.openClose->setText(OpenCloseCaption(true, m_language));
    c.commTest->setEnabled(true);
    SetChecked(c.commTest, false);
    c.config->setEnabled(true);
    c.read->setEnabled(true);
}

// Another port ends a capture of the last one's traffic.
void ConfigDialog::OnSelChangePort()
{
    showCollectedNow();
    stopCapture();
    if (m_port->isOpen()) {
        m_port->close();
        const MainControls& c = m_controls;
        c.openClose->setText(OpenCloseCaption(false, m_language));
        // Display Time keeps its state here, unlike when the port is closed by its button.
        for (QWidget* control : QWidgetList{c.config, c.read, c.send, c.autoRepeat, c.commTest})
            control->setEnabled(false);
    }
    // The port is closed by now, so OnOpenClose opens the newly chosen one.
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

    if (!applyLineSettings(settings)) {
        // A refused setting goes through OnOpenClose, which closes an open port and disables its
        // buttons.
        OnOpenClose();
        return;
    }
    m_port->purge(true, true);
    if (testMode) {
        // m_testLine keeps the test line settings for the echo-timing warning, and the collector's
        // times follow the repeat period.
        m_testLine = settings;
        m_collector.setTimes(CollectionTimesFor(m_menus->period()));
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
