// The configuration panel: the seven lists, the band and channel logic, and the
// configuration text that always encodes what the lists show.
#include "app/ConfigDialog.h"

#include "config/BandTable.h"
#include "config/CodeTables.h"
#include "config/HexCodec.h"
#include "config/ModuleConfig.h"
#include "resources/ResourceIds.h"

#include <QComboBox>

#include <cstdlib>

namespace {

// The lists that carry a field through a code table, in record order around the channel.
struct CodedList {
    int id;
    ConfigField field;
    const CodeTable& codes;
};

const CodedList kCodedLists[] = {
    {IDC_BAND, BandCodeField, g_bandCodes},       {IDC_COM_TYPE, InterfaceTypeField, g_interfaceTypeCodes},
    {IDC_BAUD, BaudCodeField, g_baudCodes},       {IDC_DATA_BITS, DataBitsField, g_dataBitsCodes},
    {IDC_PARITY, ParityCodeField, g_parityCodes}, {IDC_STOP_BITS, StopBitsField, g_stopBitsCodes},
};

} // namespace

void ConfigDialog::ApplyConfigText()
{
    const QString configText = text(IDC_CONFIG_TEXT);
    if (configText.size() != kConfigTextLength)
        return;
    ModuleConfig config{};
    HexToBytes(configText.toStdString(), config, kConfigTextLength);

    // The band first: the channel is clamped into the band that is current when it is applied.
    selectEntry(IDC_BAND, EntryForCode(g_bandCodes, config[BandCodeField]));
    OnSelchangeBand();
    selectEntry(IDC_CHANNEL, config[ChannelField]);
    OnSelchangeChannel();
    for (const CodedList& coded : kCodedLists) {
        if (coded.id != IDC_BAND)
            selectEntry(coded.id, EntryForCode(coded.codes, config[coded.field]));
    }
    RebuildConfigText();
}

void ConfigDialog::RebuildConfigText()
{
    ModuleConfig config{};
    for (const CodedList& coded : kCodedLists)
        config[coded.field] = CodeForEntry(coded.codes, list(coded.id)->currentIndex());
    config[ChannelField] = static_cast<std::uint8_t>(list(IDC_CHANNEL)->currentIndex());
    setText(IDC_CONFIG_TEXT, QString::fromStdString(BytesToHex(config)));

    // Any change of the configuration ends communication test mode.
    showCollectedNow();
    setChecked(IDC_COMM_TEST, false);
    if (m_port.isOpen())
        ApplyOperatingMode();
}

void ConfigDialog::OnSelchangeConfigList()
{
    RebuildConfigText();
}

void ConfigDialog::OnSelchangeBand()
{
    g_currentBand = g_bandTable[static_cast<std::size_t>(list(IDC_BAND)->currentIndex())];
    OnSelchangeChannel();
}

void ConfigDialog::OnSelchangeChannel()
{
    SetChannel(list(IDC_CHANNEL)->currentIndex());
}

void ConfigDialog::OnKillfocusChannel()
{
    SetChannel(std::atoi(text(IDC_CHANNEL).toLatin1().constData()));
}

void ConfigDialog::SetChannel(int channel)
{
    channel = ClampChannel(g_currentBand, channel);
    selectEntry(IDC_CHANNEL, channel);
    const std::string frequency = FormatFrequency(ChannelFrequency(g_currentBand, channel));
    RebuildConfigText();
    setText(IDC_FREQUENCY, QString::fromStdString(frequency));
}
