// What a plan file makes of its rows: each port as the program lists it, with its own edit;
// the header in any order and letter case; and where it is refused, the line and column
// that say why, up to its bounds of rows and bytes and no further.
#include "cli/request/PlanFile.h"
#include "cli/UsageError.h"
#include "cli/request/PlanInput.h"
#include "config/HexCodec.h"
#include "tests/support/ScopedConfigHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Tasks = std::vector<std::pair<std::string, std::string>>; // port, what its edit writes

constexpr Language kEnglish = Language::English;
// What the modules hold in these tests: 400M, channel 110, TTL, 9600 8N1.
const ModuleConfig kHeld{0x04, 0x6E, 0x00, 0x04, 0x08, 0x00, 0x01};

class PlanFileTest : public testing::Test {
protected:
    // The plan, written to a file of the test's own; its path.
    QString planFile(const std::string& text)
    {
        // Every call writes the same file name in the test's own home, so each plan replaces the
        // one before it.
        const std::filesystem::path path = m_home.path() / "plan.csv";
        // Binary mode writes the text's bytes unchanged, so the byte-order mark and the "\r\n"
        // endings of the spreadsheet case reach the reader exactly as given.
        std::ofstream(path, std::ios::binary) << text;
        return QString::fromStdString(path.string());
    }

    std::vector<PortTask> read(const std::string& text, Language language = kEnglish)
    {
        // The flag goes through to the reader, which refuses the plan once it is set (see
        // IsNotReadOnceTheProgramIsInterrupted).
        return ReadPlan(planFile(text), language, m_interrupted);
    }

    // The refusal of the plan, the plan's path in it written "plan.csv".
    UsageError refusal(const std::string& text, Language language = kEnglish)
    {
        // The path is taken before the read so that the same string can be swapped out of the
        // message afterwards.
        const QString path = planFile(text);
        try {
            ReadPlan(path, language, m_interrupted);
        } catch (UsageError& error) {
            // The real path lies in a directory of the test's own; writing it "plan.csv" lets each
            // expected message be a fixed string.
            error.text.replace(path, QStringLiteral("plan.csv"));
            return error;
        }
        // Reached only when ReadPlan returned without throwing: the test fails, and the caller
        // then compares against a default-constructed error.
        ADD_FAILURE() << "accepted";
        return {};
    }

    // Atomic because ReadPlan takes it as an interrupt flag; tests set it before reading to make
    // the reader stop.
    std::atomic<bool> m_interrupted = false;

private:
    // Port names lead nowhere but the fixed table: no ports folder of the user's.
    ScopedConfigHome m_home;
};

// Each task's edit is applied to kHeld and the seven resulting bytes are written in hex, so a case
// states, port by port and in the tasks' order, what the module would end up holding.
Tasks Written(const std::vector<PortTask>& tasks)
{
    Tasks written;
    for (const PortTask& task : tasks)
        written.emplace_back(task.port.toStdString(), BytesToHex(task.edit.applyTo(kHeld)));
    return written;
}

struct PlanCase {
    const char* name;
    std::string plan;
    Tasks tasks;
};

void PrintTo(const PlanCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlanFileReads : public PlanFileTest, public testing::WithParamInterface<PlanCase> {};

TEST_P(PlanFileReads, EachRowIntoItsPortsTask)
{
    // The whole list is compared, so an extra, missing or reordered task fails as surely as a
    // wrong byte.
    EXPECT_EQ(Written(read(GetParam().plan)), GetParam().tasks);
}

// With an empty cell the held value stays: COM6 has no band and no baud, so only the channel
// changes, 0x6E to 0x0B (11), giving "040B0004080001".
INSTANTIATE_TEST_SUITE_P(
    Plans, PlanFileReads,
    testing::Values(
        PlanCase{"EmptyCellKeepsTheModulesValue",
                 "port,band,channel,baud\nCOM5,900M,10,115200\nCOM6,,11,\n",
                 {{"COM5", "090A000A080001"}, {"COM6", "040B0004080001"}}},
        PlanCase{"HeaderInAnyOrderAndLetterCase", "Channel,PORT,Parity\n7,com3,EVEN\n", {{"COM3", "04070004080201"}}},
        PlanCase{"DevicePath", "port,mhz\n/dev/ttyUSB0,300\n", {{"/dev/ttyUSB0", "03000004080001"}}},
        PlanCase{"TextColumn", "port,text\nCOM1,08C80204090102\n", {{"COM1", "08C80204090102"}}},
        PlanCase{"TextColumnLeftEmptyForFields",
                 "port,text,channel\nCOM1,,5\nCOM2,09050004080001,\n",
                 {{"COM1", "04050004080001"}, {"COM2", "09050004080001"}}},
        PlanCase{"AsASpreadsheetSavesIt",
                 "\xEF\xBB\xBF\"port\",\"band\",\"channel\"\r\n\"COM1\",\"400M\",\"1\"\r\n\r\n",
                 {{"COM1", "04010004080001"}}}),
    testing::PrintToStringParamName());

struct RefusalCase {
    const char* name;
    std::string plan;
    const char* said;
    Language language = kEnglish;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlanFileRefuses : public PlanFileTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(PlanFileRefuses, NamingLineAndColumn)
{
    // The language of each case goes to the reader, so the two Chinese cases check the message's
    // wording as well as its line and column.
    const UsageError error = refusal(GetParam().plan, GetParam().language);
    EXPECT_EQ(error.text.toStdString(), GetParam().said);
    // A refused plan is a usage error; an unreadable or interrupted one gives EX_NOINPUT instead.
    EXPECT_EQ(error.status, EX_USAGE);
}

INSTANTIATE_TEST_SUITE_P(
    Plans, PlanFileRefuses,
    testing::Values(
        RefusalCase{"Empty", "", "plan.csv: a plan needs a header row and at least one row"},
        RefusalCase{"BlankLinesOnly", "\n\r\n  \n", "plan.csv: a plan needs a header row and at least one row"},
        RefusalCase{"FewerCellsThanColumns", "port,band,channel\nCOM1,400M\n",
                    "plan.csv, line 2: 2 cells, but the header names 3 columns"},
        RefusalCase{"ValueNamesItsColumn", "port,baud\nCOM1,9601\n",
                    "plan.csv, line 2, column baud: unknown baud “9601”; allowed: 1200, 2400, 4800, 9600, 19200, "
                    "28800, 38400, 57600, 76800, 115200"},
        RefusalCase{"RowsFieldsTogether", "port,text,channel\nCOM1,046E0004080001,5\n",
                    "plan.csv, line 2: --text gives all seven bytes: give it alone, or give field options"},
        RefusalCase{"PortOutsideDev", "port,channel\n/etc/passwd,5\n",
                    "plan.csv, line 2, column port: “/etc/passwd” is not a port; allowed: COM1 to COM12, a device "
                    "path under /dev (such as /dev/ttyUSB0), or a port on the network, rfc2217://HOST:PORT (an IPv6 "
                    "address in brackets)"},
        RefusalCase{"LineCountsBlankLines", "port,channel\n\n\nCOM1,5\nCOM2,\n", "plan.csv, line 5: no value to write"},
        RefusalCase{"SameDeviceByPathAndName", "port,channel\nCOM5,1\n/dev/ttyUSB0,2\n",
                    "plan.csv, line 3: /dev/ttyUSB0 is the same device as COM5 (plan.csv, line 2): /dev/ttyUSB0; "
                    "give each device once"},
        RefusalCase{"HeaderInChinese", "port,频段\nCOM1,400M\n",
                    "plan.csv 第 1 行，第 2 列：未知的列“频段”；可用：port, band, channel, mhz, type, baud, data-bits, "
                    "parity, stop-bits, text",
                    Language::Chinese},
        RefusalCase{"CellInChinese", "port,channel\nCOM1,x\n",
                    "plan.csv 第 2 行，channel 列：“x”不是信道号；可用：0 到 255（视频段而定）", Language::Chinese}),
    testing::PrintToStringParamName());

// A plan for this many rows could not be worked on at once anyway.
std::string PlanOfRows(std::size_t rows)
{
    // Each row names a different /dev path, so no row is refused as the same device as another and
    // only the row count decides.
    std::string plan = "port,channel\n";
    for (std::size_t row = 0; row < rows; ++row)
        plan += "/dev/plan-row-" + std::to_string(row) + ",5\n";
    return plan;
}

TEST_F(PlanFileTest, TakesAsManyRowsAsAPlanMayHaveAndNoMore)
{
    EXPECT_EQ(read(PlanOfRows(kPlanMaxRows)).size(), kPlanMaxRows);
    EXPECT_EQ(refusal(PlanOfRows(kPlanMaxRows + 1)).text.toStdString(),
              "plan.csv, line 10002: a plan may have at most 10000 rows");
}

TEST_F(PlanFileTest, TakesAsManyBytesAsAPlanMayHoldAndNoMore)
{
    const std::string rows = "port,channel\nCOM1,5\n";
    // Blank lines pad the plan to exactly kPlanMaxBytes bytes while it keeps its single row; one
    // more newline makes it a byte too large.
    const std::string fullPlan = rows + std::string(static_cast<std::size_t>(kPlanMaxBytes) - rows.size(), '\n');
    EXPECT_EQ(read(fullPlan).size(), 1u);
    EXPECT_EQ(refusal(fullPlan + "\n").text.toStdString(),
              "plan.csv: larger than 1 MiB (1048576 bytes), the most a plan may hold");
}

// A plan that cannot be read is no usage error: the arguments were right.
TEST_F(PlanFileTest, ThatCannotBeReadIsNoInput)
{
    // A path that does not exist, so the read fails with the system's own text.
    const QString missing = QStringLiteral("/no/such/plan.csv");
    try {
        ReadPlan(missing, kEnglish, m_interrupted);
        FAIL() << "accepted";
    } catch (const UsageError& error) {
        EXPECT_EQ(error.text.toStdString(), "/no/such/plan.csv: cannot be read: No such file or directory");
        EXPECT_EQ(error.status, EX_NOINPUT);
    }
}

TEST_F(PlanFileTest, IsNotReadOnceTheProgramIsInterrupted)
{
    // Set before the read, so even this valid one-row plan is refused.
    m_interrupted = true;
    const UsageError error = refusal("port,channel\nCOM1,5\n");
    EXPECT_EQ(error.text.toStdString(), "plan.csv: reading was interrupted");
    EXPECT_EQ(error.status, EX_NOINPUT);
}

} // namespace
