/*
 * Maps code bytes of the configuration record to list entries and back, and defines the six lists.
 * An unknown code and an out-of-range entry both fall back to the table's defaultEntry, so neither
 * lookup fails.
 */
#include "config/CodeTables.h"

// First matching entry wins. For example, baud code 0x0B matches nothing, so the result is entry
// 3, "9600 ".
int EntryForCode(const CodeTable& table, std::uint8_t code)
{
    for (std::size_t entry = 0; entry < table.entries.size(); ++entry) {
        if (table.entries[entry].code == code)
            return static_cast<int>(entry);
    }
    return table.defaultEntry;
}

// An entry of -1, meaning no selection, gives the default's code; for g_bandCodes that is 0x04.
std::uint8_t CodeForEntry(const CodeTable& table, int entry)
{
    if (entry < 0 || entry >= static_cast<int>(table.entries.size()))
        entry = table.defaultEntry;
    return table.entries[static_cast<std::size_t>(entry)].code;
}

// Default entry 1 is 400M, whose code 0x04 leads kDefaultConfigText.
const CodeTable g_bandCodes{
    BandCodeField,
    {{"300M", "300M", 0x03}, {"400M", "400M", 0x04}, {"800M", "800M", 0x08}, {"900M", "900M", 0x09}},
    1,
};
const CodeTable g_interfaceTypeCodes{
    InterfaceTypeField,
    {{"COM1, TTL", "TTL", 0x00}, {"COM2, RS232", "RS232", 0x02}, {"COM2, RS485", "RS485", 0x04}},
    0,
};
// Only the listText of 9600 keeps a trailing blank; its name does not. Default entry 3 is 9600.
const CodeTable g_baudCodes{
    BaudCodeField,
    {
        {"1200", "1200", 0x01},
        {"2400", "2400", 0x02},
        {"4800", "4800", 0x03},
        {"9600 ", "9600", 0x04},
        {"19200", "19200", 0x05},
        {"28800", "28800", 0x06},
        {"38400", "38400", 0x07},
        {"57600", "57600", 0x08},
        {"76800", "76800", 0x09},
        {"115200", "115200", 0x0A},
    },
    3,
};
const CodeTable g_dataBitsCodes{DataBitsField, {{"8", "8", 0x08}, {"9", "9", 0x09}}, 0};
const CodeTable g_parityCodes{
    ParityCodeField, {{"None", "none", 0x00}, {"Odd", "odd", 0x01}, {"Even", "even", 0x02}}, 0};
const CodeTable g_stopBitsCodes{StopBitsField, {{"1", "1", 0x01}, {"2", "2", 0x02}}, 0};
