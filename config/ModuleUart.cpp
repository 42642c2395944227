/*
 * Works out the line settings the module's own UART will use from its configuration record. Each
 * code is looked up in the shared code tables, so a code no entry carries falls back to that
 * table's default entry.
 */
#include "config/ModuleUart.h"

#include "config/CodeTables.h"

#include <array>
#include <cstdlib>

namespace {

// The parity and stop-bits lists in the order of their entries.
constexpr std::array kParityByEntry{Parity::None, Parity::Odd, Parity::Even};
// EntryIndexOf indexes these two arrays directly, so their order must follow the entries of
// g_parityCodes and g_stopBitsCodes.
constexpr std::array kStopBitsByEntry{StopBits::One, StopBits::Two};

const ListEntry& EntryOf(const CodeTable& table, const ModuleConfig& config)
{
    return table.entries[static_cast<std::size_t>(EntryForCode(table, config[table.field]))];
}

std::size_t EntryIndexOf(const CodeTable& table, const ModuleConfig& config)
{
    return static_cast<std::size_t>(EntryForCode(table, config[table.field]));
}

} // namespace

LineSettings ModuleUartSettings(const ModuleConfig& config)
{
    // Baud and data bits are parsed from the entry names. For example, baud code 0x0A gives
    // "115200", which becomes 115200, and data-bits code 0x09 gives 9.
    return LineSettings{
        static_cast<std::uint32_t>(std::strtoul(EntryOf(g_baudCodes, config).name, nullptr, 10)),
        static_cast<std::uint8_t>(std::strtoul(EntryOf(g_dataBitsCodes, config).name, nullptr, 10)),
        kParityByEntry[EntryIndexOf(g_parityCodes, config)],
        kStopBitsByEntry[EntryIndexOf(g_stopBitsCodes, config)],
    };
}
