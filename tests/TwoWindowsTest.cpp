// Two windows on two simulated modules that share an air: each window's terminal shows what
// the other sends, and nothing of its own; a module moved to another channel hears nothing.
#include "tests/support/DialogFixture.h"

#include "sim/Air.h"

namespace {

// The air is made before the modules and goes after them: it is a base before DialogTest.
struct AirOwner {
    std::unique_ptr<sim::Air> air = std::make_unique<sim::Air>(sim::AirOptions{});
};

class TwoWindowsTest : public AirOwner, public DialogTest {
protected:
    void SetUp() override
    {
        sim::Options options;
        options.air = air.get();
        addModule("COM1", options);
        addModule("COM2", options);
        openWindow();
        m_parked = std::move(m_dialog);
        openWindow();
        choose(IDC_PORT, 1); // COM2, as COM1 is the first window's
        enterTestMode();
        use(0);
        enterTestMode();
    }

    // The fixture's helpers act on the window given from now on: 0 on COM1, 1 on COM2.
    void use(int window)
    {
        if (window != m_current)
            std::swap(m_dialog, m_parked);
        m_current = window;
    }

    void enterTestMode()
    {
        click(IDC_COMM_TEST);
        ASSERT_TRUE(button(IDC_COMM_TEST)->isChecked());
        click(IDC_AUTO_REPEAT);  // send once
        click(IDC_DISPLAY_TIME); // no time stamps
    }

    void send(int window, const QString& text)
    {
        use(window);
        edit(IDC_SEND_TEXT)->setPlainText(text);
        click(IDC_SEND);
    }

    QString received(int window)
    {
        use(window);
        return edit(IDC_RECEIVE_TEXT)->toPlainText();
    }

private:
    std::unique_ptr<ConfigDialog> m_parked;
    int m_current = 1;
};

TEST_F(TwoWindowsTest, EachShowsTheOthersTextAndNothingOfItsOwn)
{
    send(0, QStringLiteral("hello from COM1"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return received(1) == QStringLiteral("hello from COM1"); }, 5000))
        << received(1).toStdString();
    send(1, QStringLiteral("and back"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return received(0) == QStringLiteral("and back"); }, 5000))
        << received(0).toStdString();
    QTest::qWait(1200); // a tick or more: no echo comes after all
    EXPECT_EQ(received(0), QStringLiteral("and back"));
    EXPECT_EQ(received(1), QStringLiteral("hello from COM1"));
}

TEST_F(TwoWindowsTest, AModuleOnAnotherChannelHearsNothing)
{
    ModuleConfig elsewhere = modules[1]->configuration();
    elsewhere[ChannelField] = static_cast<std::uint8_t>(elsewhere[ChannelField] + 1);
    modules[1]->setConfiguration(elsewhere);

    send(0, QStringLiteral("anyone?"));
    QTest::qWait(1500);
    EXPECT_EQ(received(1), QString());
}

} // namespace
