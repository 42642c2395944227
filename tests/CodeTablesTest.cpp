// How the codes of the configuration record map to the entries of the lists and back.
#include "config/CodeTables.h"
#include "resources/DialogTemplate.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// One list as the window shows it: its entries in order with the code each one writes,
// and the entry that every other code selects.
struct ListCodes {
    const char* name;
    const CodeTable* table;
    std::vector<std::pair<std::string, std::uint8_t>> entries;
    int defaultEntry;
};

// Cases are shown, and named in the test list, by their names.
void PrintTo(const ListCodes& c, std::ostream* os)
{
    *os << c.name;
}

class ListCodeMapping : public testing::TestWithParam<ListCodes> {
protected:
    // The entry a code selects: the one that writes it, else the default.
    int ExpectedEntry(std::uint8_t code) const
    {
        const auto& entries = GetParam().entries;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].second == code)
                return static_cast<int>(i);
        }
        return GetParam().defaultEntry;
    }
};

TEST_P(ListCodeMapping, EachEntryShowsItsTextAndWritesItsCode)
{
    const ListCodes& list = GetParam();
    ASSERT_EQ(list.table->entries.size(), list.entries.size());
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        EXPECT_EQ(list.table->entries[i].listText, list.entries[i].first);
        EXPECT_EQ(CodeForEntry(*list.table, static_cast<int>(i)), list.entries[i].second) << list.entries[i].first;
    }
}

TEST_P(ListCodeMapping, EveryCodeSelectsItsEntryOrTheDefault)
{
    for (int code = 0; code <= 0xFF; ++code) {
        const auto byte = static_cast<std::uint8_t>(code);
        EXPECT_EQ(EntryForCode(*GetParam().table, byte), ExpectedEntry(byte)) << "code " << code;
    }
}

TEST_P(ListCodeMapping, NoSelectionWritesTheDefaultsCode)
{
    const ListCodes& list = GetParam();
    EXPECT_EQ(CodeForEntry(*list.table, -1), list.entries[static_cast<std::size_t>(list.defaultEntry)].second);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListCodeMapping,
    testing::Values(
        ListCodes{"Band", &g_bandCodes, {{"300M", 0x03}, {"400M", 0x04}, {"800M", 0x08}, {"900M", 0x09}}, 1},
        ListCodes{"InterfaceType",
                  &g_interfaceTypeCodes,
                  {{"COM1, TTL", 0x00}, {"COM2, RS232", 0x02}, {"COM2, RS485", 0x04}},
                  0},
        ListCodes{"Baud",
                  &g_baudCodes,
                  {{"1200", 0x01},
                   {"2400", 0x02},
                   {"4800", 0x03},
                   {"9600 ", 0x04},
                   {"19200", 0x05},
                   {"28800", 0x06},
                   {"38400", 0x07},
                   {"57600", 0x08},
                   {"76800", 0x09},
                   {"115200", 0x0A}},
                  3},
        ListCodes{"DataBits", &g_dataBitsCodes, {{"8", 0x08}, {"9", 0x09}}, 0},
        ListCodes{"Parity", &g_parityCodes, {{"None", 0x00}, {"Odd", 0x01}, {"Even", 0x02}}, 0},
        ListCodes{"StopBits", &g_stopBitsCodes, {{"1", 0x01}, {"2", 0x02}}, 0}),
    testing::PrintToStringParamName());

// Codes a module may really send that no entry carries, and where they land.
TEST(CodeTables, UnknownCodesLandOnTheDefaultEntry)
{
    EXPECT_EQ(EntryForCode(g_bandCodes, 0x05), 1);          // "400M"
    EXPECT_EQ(EntryForCode(g_baudCodes, 0x00), 3);          // "9600 "
    EXPECT_EQ(EntryForCode(g_baudCodes, 0x0B), 3);          // "9600 "
    EXPECT_EQ(EntryForCode(g_interfaceTypeCodes, 0x01), 0); // "COM1, TTL"
    EXPECT_EQ(EntryForCode(g_stopBitsCodes, 0x00), 0);      // "1"
}

} // namespace

namespace {

// The window's lists take their entries from its template, and their codes from the tables:
// an entry added, dropped or moved in one but not the other would write a wrong code.
TEST(CodeTables, HoldTheEntriesOfTheWindowsListsInTheirOrder)
{
    const std::pair<int, const CodeTable*> lists[]{
        {IDC_BAND, &g_bandCodes},          {IDC_COM_TYPE, &g_interfaceTypeCodes}, {IDC_BAUD, &g_baudCodes},
        {IDC_DATA_BITS, &g_dataBitsCodes}, {IDC_PARITY, &g_parityCodes},          {IDC_STOP_BITS, &g_stopBitsCodes},
    };
    for (const auto& [id, table] : lists) {
        const auto list = std::find_if(ConfigDialogTemplate().lists.begin(), ConfigDialogTemplate().lists.end(),
                                       [id](const ListData& data) { return data.id == id; });
        ASSERT_NE(list, ConfigDialogTemplate().lists.end()) << id;
        std::vector<std::string> tableTexts;
        for (const ListEntry& entry : table->entries)
            tableTexts.push_back(entry.listText);
        EXPECT_EQ(list->entries, tableTexts) << id;
    }
}

} // namespace
