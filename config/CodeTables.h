#pragma once

#include "config/ModuleConfig.h"

#include <cstdint>
#include <vector>

// One entry of a configuration list.
struct ListEntry {
    const char* listText; // as the window's list shows it, to the last blank: "9600 ", "COM2, RS232"
    const char* name;     // as the command line takes and shows it: "9600", "RS232"
    std::uint8_t code;    // what the record holds for it
};

// A field of the record that holds a code, and the entries of its list. A code that no
// entry carries selects the default entry, and a list without a selection writes the
// default's code.
struct CodeTable {
    ConfigField field;
    std::vector<ListEntry> entries; // in list order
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
