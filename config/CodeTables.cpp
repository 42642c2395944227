#include "config/CodeTables.h"

int EntryForCode(const CodeTable& table, std::uint8_t code)
{
    for (std::size_t entry = 0; entry < table.codeWritten.size(); ++entry) {
        if (table.codeWritten[entry] == code)
            return static_cast<int>(entry);
    }
    return table.defaultEntry;
}

std::uint8_t CodeForEntry(const CodeTable& table, int entry)
{
    if (entry < 0 || entry >= static_cast<int>(table.codeWritten.size()))
        entry = table.defaultEntry;
    return table.codeWritten[static_cast<std::size_t>(entry)];
}

const CodeTable g_bandCodes{{0x03, 0x04, 0x08, 0x09}, 1};
const CodeTable g_interfaceTypeCodes{{0x00, 0x02, 0x04}, 0};
const CodeTable g_baudCodes{{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A}, 3};
const CodeTable g_dataBitsCodes{{0x08, 0x09}, 0};
const CodeTable g_parityCodes{{0x00, 0x01, 0x02}, 0};
const CodeTable g_stopBitsCodes{{0x01, 0x02}, 0};
