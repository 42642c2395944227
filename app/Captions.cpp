/*
 * Gives the main window its captions. A table pairs each captioned control with its two-language
 * text, and ShowCaption writes a caption to whichever kind of control holds it. Two helpers derive
 * the Open/Close caption from the port state and the port list's tooltip from where the listed
 * name leads now.
 */
#include "app/Captions.h"

#include "serial/PortLocation.h"
#include "texts/FieldNames.h"
#include "texts/WindowTexts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <type_traits>

void ShowCaption(const CaptionedControl& control, const QString& caption)
{
    std::visit(
        [&caption](auto* shown) {
            // Group boxes show a caption as their title. Labels and buttons both take it through
            // setText, so one branch serves both.
            if constexpr (std::is_same_v<decltype(shown), QGroupBox*>)
                shown->setTitle(caption);
            else
                shown->setText(caption);
        },
        control);
}

std::vector<Caption> CaptionTable(const MainControls& c)
{
    return {
        {c.configGroup, kConfigCaption},
        {c.bandLabel, kBandName.caption()},
        {c.channelLabel, kChannelName.caption()},
        {c.comTypeLabel, kInterfaceTypeName.caption()},
        {c.baudLabel, kBaudName.caption()},
        {c.dataBitsLabel, kDataBitsName.caption()},
        {c.parityLabel, kParityName.caption()},
        {c.stopBitsLabel, kStopBitsName.caption()},
        {c.config, kConfigCaption},
        {c.read, kReadCaption},
        {c.exit, kExitCaption},
        {c.commTestGroup, kCommTestCaption},
        {c.send, kSendCaption},
        {c.autoRepeat, kAutoRepeatCaption},
        {c.displayTime, kAppendTimeCaption},
        {c.commTest, kCommTestModeCaption},
    };
}

QString OpenCloseCaption(bool portOpen, Language language)
{
    return (portOpen ? kCloseCaption : kOpenCaption).in(language);
}

QString PortTooltip(const QString& listedName, Language language)
{
    const PortLocation location = LocatePort(listedName);
    QString tip;
    // When the device exists, the tip reads name → device. Otherwise it gives the missing-device
    // text, filled with the name and the device as shown.
    if (location.exists())
        tip = QStringLiteral("%1 → %2").arg(listedName, location.device);
    else
        tip = kMissingDeviceTip.in(language).arg(listedName, location.shownDevice());
    // A link adds its path after either form of the tip.
    if (location.isLink())
        tip += kLinkTip.in(language).arg(location.path);
    return tip;
}
