// A port whose device went away opens again by itself when the device is back where the
// user opened it: an adapter plugged in again, a link made anew in the ports folder. What
// the window waits for was fixed at that open (PortReturnWait), so that it never opens a
// device the user did not open before.
#include "app/ConfigDialog.h"

#include "app/ControlValues.h"
#include "app/MessageBox.h"
#include "texts/Messages.h"
#include "texts/WindowTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

void ConfigDialog::closeAndAwaitDevice()
{
    const QString device = m_device;
    // Open/Close ends the wait when the user clicks it; here it only closes the port.
    std::unique_ptr<PortReturnWait> returnWait = std::move(m_returnWait);
    OnOpenClose();
    m_returnWait = std::move(returnWait);
    if (!m_returnWait)
        return;
    m_returnWait->portLost(device);
    connect(m_returnWait.get(), &PortReturnWait::mayBeBack, this, &ConfigDialog::tryReconnect);
    showReconnectWait();
}

// The wait may be what called: it goes once its signal is done, and says nothing more
// meanwhile, though changes it has already seen may still be waiting for it.
void ConfigDialog::stopReconnectWatch()
{
    if (!m_returnWait)
        return;
    m_returnWait->disconnect(this);
    m_returnWait.release()->deleteLater();
    showReconnectWait();
}

void ConfigDialog::tryReconnect()
{
    // A device that has just appeared may not be ours to open yet (its group and mode are
    // set a moment later): that change brings the next try.
    const std::optional<PortLocation> location = m_returnWait->returned();
    if (!location || !openAt(*location))
        return;
    m_returnWait->portBack(*location);
    showReconnectWait();
    const bool testMode = m_controls.commTest->isChecked();
    if (applyLineSettings(kConfigurationMode))
        m_port->purge(true, true);
    showPortOpened();
    if (testMode) {
        SetChecked(m_controls.commTest, true);
        ApplyOperatingMode();
    }
    DismissMessage(this, MessageText(Message::DeviceLost, m_language, m_controls.port->currentText()));
}

void ConfigDialog::showReconnectWait()
{
    m_controls.openClose->setToolTip(
        watchesForReconnect()
            ? kReconnectWaitTip.in(m_language).arg(m_controls.port->currentText(), m_returnWait->place())
            : QString());
}
