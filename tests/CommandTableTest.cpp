#include "cli/CommandTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace {

// The statuses the manual page's EXIT STATUS section lists, as *N* at the start of a line.
std::set<int> ManualExitStatuses()
{
    std::ifstream manual(TAVRIN_CLI_MANUAL);
    std::set<int> statuses;
    bool inSection = false;
    const std::regex status(R"(\*(\d+)\*)");
    for (std::string line; std::getline(manual, line);) {
        if (line.starts_with("# "))
            inSection = line == "# EXIT STATUS";
        if (!inSection || !line.starts_with("*"))
            continue;
        for (auto found = std::sregex_iterator(line.begin(), line.end(), status); found != std::sregex_iterator();
             ++found)
            statuses.insert(std::stoi((*found)[1]));
    }
    return statuses;
}

} // namespace

// The help of each command lists its statuses from the table; the manual page is written
// by hand, and must list the same. 129 and 143 stand beside 130 there, as 130's line in
// the help names them.
TEST(CommandTableTest, TheManualPageListsEveryExitStatusTheHelpDoesAndNoOther)
{
    std::set<int> helped{129, 143};
    for (const CommandInfo& command : Commands())
        for (const ExitStatusInfo& status : command.exitStatuses)
            helped.insert(status.status);

    EXPECT_EQ(ManualExitStatuses(), helped);
}
