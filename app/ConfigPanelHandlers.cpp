// The configuration panel: the seven lists, the band and channel logic, and the
// configuration text that always encodes what the lists show.
#include "app/ConfigDialog.h"

#include "app/ControlValues.h"
#include "config/BandTable.h"
#include "config/CodeTables.h"
#include "config/HexCodec.h"
#include "config/ModuleConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <array>
#include <cstdlib>

namespace {

// A list that carries a field through its code table.
struct CodedList {
    QComboBox* list;
    const CodeTable& codes;
};

// The window's coded lists, in record order around the channel.
std::array<CodedList, 6> CodedLists(const MainControls& c)
{
    return {{
        {c.band, g_bandCodes},
        {c.comType, g_interfaceTypeCodes},
        {c.baud, g_baudCodes},
        {c.dataBits, g_dataBitsCodes},
        {c.parity, g_parityCodes},
        {c.stopBits, g_stopBitsCodes},
    }};
}

} // namespace

void ConfigDialog::ApplyConfigText()
{
    const QString configText = m_controls.configText->text();
    if (configText.size() != kConfigTextLength)
        return;
    ModuleConfig config{};
    HexToBytes(configText.toStdString(), config, kConfigTextLength);

    // The band first: the channel is clamped into the band that is current when it is applied.
    SelectEntry(m_controls.band, EntryForCode(g_bandCodes, config[BandCodeField]));
    OnSelchangeBand();
    SelectEntry(m_controls.channel, config[ChannelField]);
    OnSelchangeChannel();
    for (const CodedList& coded : CodedLists(m_controls)) {
        if (coded.list != m_controls.band)
            SelectEntry(coded.list, EntryForCode(coded.codes, config[coded.codes.field]));
    }
    RebuildConfigText();
}

void ConfigDialog::RebuildConfigText()
{
    ModuleConfig config{};
    for (const CodedList& coded : CodedLists(m_controls))
        config[coded.codes.field] = CodeForEntry(coded.codes, coded.list->currentIndex());
    config[ChannelField] = static_cast<std::uint8_t>(m_controls.channel->currentIndex());
    SetText(m_controls.configText, QString::fromStdString(BytesToHex(config)));

    // Any change of the configuration ends communication test mode.
    showCollectedNow();
    SetChecked(m_controls.commTest, false);
    if (m_port->isOpen())
        ApplyOperatingMode();
}

void ConfigDialog::OnSelchangeConfigList()
{
    RebuildConfigText();
}

void ConfigDialog::OnSelchangeBand()
{
    m_band = g_bandTable[static_cast<std::size_t>(m_controls.band->currentIndex())];
    OnSelchangeChannel();
}

void ConfigDialog::OnSelchangeChannel()
{
    SetChannel(m_controls.channel->currentIndex());
}

void ConfigDialog::OnKillfocusChannel()
{
    SetChannel(std::atoi(m_controls.channel->currentText().toLatin1().constData()));
}

void ConfigDialog::SetChannel(int channel)
{
    channel = ClampChannel(m_band, channel);
    SelectEntry(m_controls.channel, channel);
    const std::string frequency = FormatFrequency(ChannelFrequency(m_band, channel));
    RebuildConfigText();
    m_controls.frequency->setText(QString::fromStdString(frequency));
}
