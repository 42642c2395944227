#pragma once

#include <cstdint>
#include <vector>

// How the entries of one configuration list map to the codes of the record.
// Each entry has the code that is written for it; a code that no entry carries
// selects the default entry, and a list without a selection writes the default's code.
struct CodeTable {
    std::vector<std::uint8_t> codeWritten; // indexed by list entry
    int defaultEntry;
};

int EntryForCode(const CodeTable& table, std::uint8_t code);
std::uint8_t CodeForEntry(const CodeTable& table, int entry);

extern const CodeTable g_bandCodes;          // "300M" "400M" "800M" "900M"
extern const CodeTable g_interfaceTypeCodes; // "COM1, TTL" "COM2, RS232" "COM2, RS485"
extern const CodeTable g_baudCodes;          // "1200" … "115200"
extern const CodeTable g_dataBitsCodes;      // "8" "9"
extern const CodeTable g_parityCodes;        // "None" "Odd" "Even"
extern const CodeTable g_stopBitsCodes;      // "1" "2"
