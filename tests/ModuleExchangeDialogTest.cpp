// Read and Config clicked in the window, against the simulated module on COM1.
#include "tests/support/DialogFixture.h"

#include <QApplication>

#include <thread>

namespace {

using namespace std::chrono_literals;

// Read clicks only Read, Config clicks only Config, and ReadThenConfig clicks Read and then
// Config, so the second click sees whatever text the read left in the field.
enum class Action { Read, Config, ReadThenConfig };

// Lets frames be written as brace lists of ints; each int is converted to std::uint8_t, so any
// value above 255 would wrap.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values)
{
    return std::vector<std::uint8_t>(values.begin(), values.end());
}

// The 11-byte read frame: 0x02, the 0x30 command byte, eight zero bytes and a closing 0x03; the
// module answers it with its eight-byte record.
const std::vector<std::uint8_t> kReadCommand = Bytes({0x02, 0x30, 0, 0, 0, 0, 0, 0, 0, 0, 0x03});
// The write frame for the start-up text: 0x02, 0x31, 0xC0, the seven bytes of kDefault, then 0x03.
// A Config with the untouched field sends exactly these 11 bytes.
const std::vector<std::uint8_t> kDefaultWrite
    = Bytes({0x02, 0x31, 0xC0, 0x04, 0x6E, 0x00, 0x04, 0x08, 0x00, 0x01, 0x03});

// Concatenates frames in order. For example, writeRead is the 11-byte write followed by the
// 11-byte read, 22 bytes, because an acknowledged Config goes on to a read-back.
std::vector<std::uint8_t> Joined(std::initializer_list<std::vector<std::uint8_t>> frames)
{
    std::vector<std::uint8_t> all;
    for (const auto& frame : frames)
        all.insert(all.end(), frame.begin(), frame.end());
    return all;
}

// One window scenario: how the simulated module behaves, what is clicked, and everything that can
// be observed afterwards.
struct ExchangeCase {
    const char* name;
    sim::Faults faults;
    ModuleConfig moduleConfig;
    const char* configTextBefore; // null: the start-up text
    Action action;
    // The message texts expected in the order they appear, one for each click.
    std::vector<const char*> messages;
    const char* configTextAfter;
    // Every byte the simulated module received, in order; it is empty when the window refuses the
    // text before anything is sent.
    std::vector<std::uint8_t> bytesSeen;
};

// gtest prints a parameter through this overload, so a failure names the case instead of dumping
// its bytes.
void PrintTo(const ExchangeCase& c, std::ostream* out)
{
    *out << c.name;
}

// kDefault matches the start-up text, and kOther differs in every field but one, so a read that
// fills the field can be seen to have happened.
const ModuleConfig kDefault{0x04, 0x6E, 0x00, 0x04, 0x08, 0x00, 0x01};
const ModuleConfig kOther{0x08, 0x20, 0x02, 0x0A, 0x08, 0x02, 0x02};

// Builds the parameter table. Each Faults value sets one field and leaves the others as the
// simulator's defaults.
std::vector<ExchangeCase> Cases()
{
    sim::Faults none;
    sim::Faults otherLead;
    // The window's read ignores the lead byte while the read-back compares it, so with this fault
    // Read succeeds and Config fails.
    otherLead.replyLeadByte = 0xC1;
    sim::Faults sevenBytes;
    // A reply that stops at seven bytes never reaches eight, so the read ends on the empty-read
    // count and shows timeout.
    sevenBytes.cutReplyTo = 7;
    sim::Faults lineBreakAfter;
    // Two bytes trail each reply; they must not spoil the next exchange, because each exchange
    // purges first.
    lineBreakAfter.extraBytes = {0x0D, 0x0A};
    sim::Faults spread;
    spread.replyGap = 250ms; // two empty reads in each of seven gaps
    sim::Faults twoByteAck;
    twoByteAck.ackTwoBytes = true;
    sim::Faults wrongThird;
    wrongThird.ackThirdByte = 0x3F;
    sim::Faults error;
    error.errorReply = true;
    sim::Faults forget;
    forget.forgetWrites = true;
    sim::Faults silent;
    silent.silent = true;

    // Named by outcome: ok after a verified write, failed when the acknowledgement or the
    // read-back went wrong, read after a whole read reply, and timeout when a read got no whole
    // reply.
    const char* ok = "配置成功!";
    const char* failed = "没有响应或应答错误!";
    const char* read = "读取成功!";
    const char* timeout = "没有响应!";
    const char* start = "046E0004080001";
    // Expected when the module acknowledges: the write frame and then the read-back's read frame.
    const auto writeRead = Joined({kDefaultWrite, kReadCommand});
    // In "more than eight bytes", the Config writes the text the read displayed, 0820020A080202,
    // which gives 02 31 C0 08 20 02 0A 08 02 02 03. The 13-, 15- and empty-text cases expect no
    // bytes on the line and the text left unchanged. In "900M channel 200 normalised", a module
    // that holds 0xC8 is displayed as 5D, and 5D is what gets written.
    return {
        {"default write accepted", none, kDefault, nullptr, Action::Config, {ok}, start, writeRead},
        {"read shows the module", none, kOther, nullptr, Action::Read, {read}, "0820020A080202", kReadCommand},
        {"other lead byte: read succeeds",
         otherLead,
         kOther,
         nullptr,
         Action::Read,
         {read},
         "0820020A080202",
         kReadCommand},
        {"other lead byte: config fails", otherLead, kDefault, nullptr, Action::Config, {failed}, start, writeRead},
        {"seven bytes then silence", sevenBytes, kOther, nullptr, Action::Read, {timeout}, start, kReadCommand},
        {"more than eight bytes",
         lineBreakAfter,
         kOther,
         nullptr,
         Action::ReadThenConfig,
         {read, ok},
         "0820020A080202",
         Joined(
             {kReadCommand, Bytes({0x02, 0x31, 0xC0, 0x08, 0x20, 0x02, 0x0A, 0x08, 0x02, 0x02, 0x03}), kReadCommand})},
        {"reply spread over ten empty reads", spread, kOther, nullptr, Action::Read, {timeout}, start, kReadCommand},
        {"two-byte acknowledgement", twoByteAck, kDefault, nullptr, Action::Config, {failed}, start, kDefaultWrite},
        {"wrong third byte", wrongThird, kDefault, nullptr, Action::Config, {failed}, start, kDefaultWrite},
        {"acknowledgement and line break", lineBreakAfter, kDefault, nullptr, Action::Config, {ok}, start, writeRead},
        {"error reply to a write", error, kDefault, nullptr, Action::Config, {failed}, start, kDefaultWrite},
        {"error reply to a read", error, kOther, nullptr, Action::Read, {timeout}, start, kReadCommand},
        {"text of 13 characters", none, kDefault, "046E000408000", Action::Config, {"参数错误!"}, "046E000408000", {}},
        {"text of 15 characters",
         none,
         kDefault,
         "046E00040800010",
         Action::Config,
         {"参数错误!"},
         "046E00040800010",
         {}},
        {"empty text", none, kDefault, "", Action::Config, {"参数错误!"}, "", {}},
        {"write not stored", forget, kOther, nullptr, Action::Config, {failed}, start, writeRead},
        {"silent module",
         silent,
         kDefault,
         nullptr,
         Action::ReadThenConfig,
         {timeout, failed},
         start,
         Joined({kReadCommand, kDefaultWrite})},
        {"900M channel 200 normalised",
         none,
         ModuleConfig{0x09, 0xC8, 0x00, 0x04, 0x08, 0x00, 0x01},
         nullptr,
         Action::ReadThenConfig,
         {read, ok},
         "095D0004080001",
         Joined(
             {kReadCommand, Bytes({0x02, 0x31, 0xC0, 0x09, 0x5D, 0x00, 0x04, 0x08, 0x00, 0x01, 0x03}), kReadCommand})},
    };
}

class ModuleExchangeDialogTest : public DialogTest, public ::testing::WithParamInterface<ExchangeCase> {};

// Keeps only the byte values of what the simulator recorded, so they can be compared with
// bytesSeen.
std::vector<std::uint8_t> Values(const std::vector<sim::ReceivedByte>& received)
{
    std::vector<std::uint8_t> values;
    for (const sim::ReceivedByte& byte : received)
        values.push_back(byte.value);
    return values;
}

TEST_P(ModuleExchangeDialogTest, OutcomeMatchesTheModulesBehaviour)
{
    const ExchangeCase& c = GetParam();
    sim::Options options;
    options.config = c.moduleConfig;
    options.faults = c.faults;
    // The module must be registered on COM1 before openWindow, because the window opens the port
    // while it starts up.
    sim::ModuleSimulator& module = addModule("COM1", options);
    openWindow();
    // A null pointer keeps the start-up text, while "" is a real text that gets set; the
    // empty-text case depends on that difference.
    if (c.configTextBefore)
        qobject_cast<QLineEdit*>(item(IDC_CONFIG_TEXT))->setText(QString::fromUtf8(c.configTextBefore));

    // While a message is up: the pointer is normal again, the pressed button waits.
    std::vector<bool> buttonEnabledDuringMessage;
    std::vector<bool> busyCursorDuringMessage;
    // Switched to IDC_CONFIG before the second click, so the hook always checks the button that
    // was just pressed.
    int pressed = IDC_READ;
    // Runs while each message box is open and appends one entry per message, which keeps both
    // vectors indexed like messages.
    whileMessageShown = [&](const ShownMessage&) {
        buttonEnabledDuringMessage.push_back(item(pressed)->isEnabled());
        busyCursorDuringMessage.push_back(QApplication::overrideCursor() != nullptr);
    };
    if (c.action != Action::Config)
        click(IDC_READ);
    if (c.action != Action::Read) {
        pressed = IDC_CONFIG;
        click(IDC_CONFIG);
    }

    // Asserting here keeps the indexing below in range; every case expects at least one message,
    // so back() further down has an element.
    ASSERT_EQ(messages.size(), c.messages.size());
    for (std::size_t i = 0; i < messages.size(); ++i) {
        EXPECT_EQ(messages[i].text, QString::fromUtf8(c.messages[i]));
        EXPECT_EQ(messages[i].icon, QMessageBox::NoIcon);
        EXPECT_FALSE(busyCursorDuringMessage[i]);
    }
    // A successful read has put the port back in configuration mode, which enables Read.
    const bool lastWasReadSuccess = c.action == Action::Read && messages.back().text == "读取成功!";
    EXPECT_EQ(buttonEnabledDuringMessage.back(), lastWasReadSuccess);

    // Once every message has been dismissed, both buttons are enabled again and the two checkable
    // controls stay unchecked, whatever the outcome.
    EXPECT_EQ(configText(), QString::fromUtf8(c.configTextAfter));
    EXPECT_TRUE(item(IDC_READ)->isEnabled());
    EXPECT_TRUE(item(IDC_CONFIG)->isEnabled());
    EXPECT_FALSE(button(IDC_AUTO_REPEAT)->isChecked());
    EXPECT_FALSE(button(IDC_COMM_TEST)->isChecked());

    std::this_thread::sleep_for(50ms); // let the simulator note the last bytes
    EXPECT_EQ(Values(module.activity().received()), c.bytesSeen);
}

INSTANTIATE_TEST_SUITE_P(Module, ModuleExchangeDialogTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ExchangeCase>& tested) {
                             std::string name;
                             // gtest accepts only letters, digits and underscores in parameter
                             // names, so "default write accepted" becomes
                             // "default_write_accepted".
                             for (const char* p = tested.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

using ExchangeTimingTest = DialogTest;

// With the default module a Config sends two commands: the write and then the read-back read. The
// read must complete at least 200 ms after the last byte of the first reply, the acknowledgement.
TEST_F(ExchangeTimingTest, TheReadBackFollowsTheAcknowledgementAfterAtLeast200Ms)
{
    sim::ModuleSimulator& module = addModule();
    openWindow();
    click(IDC_CONFIG);
    // ASSERT, because indexing messages[0] below needs exactly one message.
    ASSERT_EQ(messages.size(), 1u);
    ASSERT_EQ(messages[0].text, "配置成功!");

    const auto replies = module.activity().replies();
    const auto commands = module.activity().commands();
    ASSERT_EQ(commands.size(), 2u);
    ASSERT_GE(replies.size(), 1u);
    EXPECT_EQ(commands[1].kind, sim::CommandKind::Read);
    EXPECT_GE(commands[1].completeAt - replies[0].lastWritten, 200ms);
}

class BusyPointerTest : public DialogTest, public testing::WithParamInterface<int> {};

TEST_P(BusyPointerTest, ShowsWhileTheExchangeHoldsTheWindow)
{
    sim::Options slow;
    // A 30 ms gap slows the reply, so the exchange is still running when the watcher thread looks.
    slow.faults.replyGap = 30ms;
    sim::ModuleSimulator& module = addModule("COM1", slow);
    openWindow();

    std::optional<Qt::CursorShape> duringExchange;
    // The window's thread is inside the exchange, waiting for the module, while this looks.
    std::thread watch([&] {
        // Waits up to 2 s for the module to receive the first command. If it never arrives,
        // duringExchange stays empty and the ASSERT below fails; if no override cursor is set,
        // Arrow is recorded.
        if (module.activity().waitForCommands(1, 2s)) {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            duringExchange = cursor ? cursor->shape() : Qt::ArrowCursor;
        }
    });
    click(GetParam());
    watch.join();
    ASSERT_TRUE(duringExchange.has_value());
    EXPECT_EQ(*duringExchange, Qt::WaitCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Buttons, BusyPointerTest, testing::Values(IDC_READ, IDC_CONFIG),
                         [](const testing::TestParamInfo<int>& tested) {
                             return std::string(tested.param == IDC_READ ? "Read" : "Config");
                         });

TEST_F(ExchangeTimingTest, ReadAndConfigLeaveTheLineAsItIsAndOnlyUncheck)
{
    sim::ModuleSimulator& module = addModule();
    openWindow();
    // Auto-repeat starts checked, which is what makes it possible to see that the click unchecked
    // it.
    ASSERT_TRUE(button(IDC_AUTO_REPEAT)->isChecked());
    click(IDC_READ);
    EXPECT_FALSE(button(IDC_AUTO_REPEAT)->isChecked());
    // The read leaves the line in kConfigurationMode rather than changing it back.
    EXPECT_EQ(*lineOf(module), kConfigurationMode);
}

struct VanishCase {
    const char* name;
    int button;
    const char* outcome;
};

void PrintTo(const VanishCase& c, std::ostream* os)
{
    *os << c.name;
}

class VanishingModuleTest : public DialogTest, public testing::WithParamInterface<VanishCase> {};

// Only the exchange's own outcome is shown; the port closes once it is dismissed.
TEST_P(VanishingModuleTest, EndsTheExchangeClosesThePortAndComesBack)
{
    // A 60 ms gap stretches the reply, so stopping the module 100 ms after its first command lands
    // in the middle of the exchange.
    sim::Options slow;
    slow.faults.replyGap = 60ms;
    sim::ModuleSimulator& module = addModule("COM1", slow);
    openWindow();
    std::optional<QString> captionWhileShown;
    whileMessageShown = [&](const ShownMessage&) { captionWhileShown = caption(IDC_OPEN_CLOSE); };

    std::thread pull([&] {
        module.activity().waitForCommands(1, 2s);
        std::this_thread::sleep_for(100ms);
        module.stop();
    });
    // GetParam().button decides which exchange is cut off, and outcome gives the message that
    // exchange shows on failure.
    click(GetParam().button);
    pull.join();
    QTest::qWait(200); // anything the port still had to say
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, GetParam().outcome);
    // The caption is captured while the message is up, so this checks that the port was still open
    // then and closed only after the message.
    EXPECT_EQ(captionWhileShown, "关闭");
    EXPECT_EQ(caption(IDC_OPEN_CLOSE), "打开");
    // With the port closed, every control that talks to the module is disabled; streaming id names
    // the failing control.
    for (int id : {IDC_CONFIG, IDC_READ, IDC_SEND, IDC_AUTO_REPEAT, IDC_DISPLAY_TIME, IDC_COMM_TEST})
        EXPECT_FALSE(item(id)->isEnabled()) << id;

    // Closed, the window idles without spinning.
    const std::clock_t before = std::clock();
    // qWait keeps processing events for 1.5 s. Less than 0.5 s of process CPU time over that span
    // means the closed window is not polling in a loop.
    QTest::qWait(1500);
    const double cpuSeconds = double(std::clock() - before) / CLOCKS_PER_SEC;
    EXPECT_LT(cpuSeconds, 0.5);

    // The module returns under the same name: open, read.
    links.clear();
    // kOther makes the read's text differ from the start-up text, which shows the reply came from
    // the new module.
    sim::ModuleSimulator& back = addModule("COM1", sim::Options{.config = kOther});
    click(IDC_OPEN_CLOSE);
    EXPECT_EQ(caption(IDC_OPEN_CLOSE), "关闭");
    click(IDC_READ);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, "读取成功!");
    EXPECT_EQ(configText(), "0820020A080202");
    // Exactly one command, the read, reached the new module.
    EXPECT_EQ(back.activity().commands().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Module, VanishingModuleTest,
                         testing::Values(VanishCase{"DuringRead", IDC_READ, "没有响应!"},
                                         VanishCase{"DuringConfig", IDC_CONFIG, "没有响应或应答错误!"}),
                         testing::PrintToStringParamName());

} // namespace
