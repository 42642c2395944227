/*
 * Builds the terminal's checkable menu entries once and answers what is checked in them, so the
 * dialog reads the view, the sending mode, the encoding and the period from here rather than
 * keeping its own copies. Each set of choices sits in an exclusive QActionGroup, so checking one
 * entry unchecks the others. The constructor gives no labels: showTexts must run before a menu is
 * shown, and it also records the language that periodText and the menus' accessible names use.
 * receiveMenu and sendMenu each wrap a fresh standard menu around these shared actions and
 * submenus, which outlive every menu shown.
 */
#include "app/TerminalMenus.h"

#include "terminal/RepeatPeriod.h"
#include "texts/TerminalTexts.h"

#include <QActionGroup>
#include <QMenu>
#include <QPlainTextEdit>

namespace {

QString PeriodText(std::chrono::milliseconds period, Language language)
{
    // Whole seconds are shown in seconds and anything else in milliseconds: 2000 gives "2 s", 1500
    // gives "1500 ms".
    if (period.count() % 1000 == 0)
        return kPeriodSeconds.in(language).arg(period.count() / 1000);
    return kPeriodMilliseconds.in(language).arg(period.count());
}

} // namespace

TerminalMenus::TerminalMenus(QWidget* window)
    : QObject(window)
    , m_encodingMenu(new QMenu(window))
    , m_periodMenu(new QMenu(window))
{
    // A QActionGroup is exclusive by default, so exactly this pair toggles between text and hex.
    auto* view = new QActionGroup(this);
    showAsText = choice(view, true);
    showAsHex = choice(view, false);
    auto* encodings = new QActionGroup(this);
    encodingSystem = choice(encodings, true);
    encodingGb18030 = choice(encodings, false);
    m_encodingMenu->addActions({encodingSystem, encodingGb18030});
    clear = new QAction(this);
    saveReceived = new QAction(this);
    capture = new QAction(this);
    auto* sending = new QActionGroup(this);
    sendAsText = choice(sending, true);
    sendAsHex = choice(sending, false);
    auto* repeat = new QActionGroup(this);
    // One entry per period, in the order of kRepeatPeriods, and the one equal to
    // kDefaultRepeatPeriod starts checked. The milliseconds are stored as the action's data, which
    // period() and showTexts read back.
    for (const std::chrono::milliseconds period : kRepeatPeriods) {
        periods.push_back(choice(repeat, period == kDefaultRepeatPeriod));
        periods.back()->setData(static_cast<qlonglong>(period.count()));
        m_periodMenu->addAction(periods.back());
    }
}

QAction* TerminalMenus::choice(QActionGroup* group, bool checked)
{
    // The group owns the action, and this object owns the group.
    auto* action = new QAction(group);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

bool TerminalMenus::hexView() const
{
    return showAsHex->isChecked();
}

bool TerminalMenus::hexSend() const
{
    return sendAsHex->isChecked();
}

TextEncoding TerminalMenus::encoding() const
{
    // Any state but GB18030 checked counts as System.
    return encodingGb18030->isChecked() ? TextEncoding::Gb18030 : TextEncoding::System;
}

std::chrono::milliseconds TerminalMenus::period() const
{
    // All period actions share one group, so it is reached through the first. This needs at least
    // one period and a checked action in that group.
    return std::chrono::milliseconds(periods.front()->actionGroup()->checkedAction()->data().toLongLong());
}

QString TerminalMenus::periodText() const
{
    return PeriodText(period(), m_language);
}

void TerminalMenus::showTexts(Language language, bool capturing)
{
    // Kept for periodText and for the menus' accessible names, which are set when a menu is built.
    m_language = language;
    const auto text = [language](const Text& words) { return words.in(language); };
    showAsText->setText(text(kShowAsText));
    showAsHex->setText(text(kShowAsHex));
    m_encodingMenu->setTitle(text(kEncodingMenu));
    encodingSystem->setText(text(kEncodingSystem));
    encodingGb18030->setText(text(kEncodingGb18030));
    clear->setText(text(kClearReceived));
    saveReceived->setText(text(kSaveReceived));
    capture->setText(text(capturing ? kStopCapture : kCaptureToFile));
    sendAsText->setText(text(kSendAsText));
    sendAsHex->setText(text(kSendAsHex));
    m_periodMenu->setTitle(text(kRepeatEvery));
    for (QAction* action : periods)
        action->setText(PeriodText(std::chrono::milliseconds(action->data().toLongLong()), language));
}

QMenu* TerminalMenus::receiveMenu(QPlainTextEdit* box) const
{
    // Each call builds a new standard menu, and WA_DeleteOnClose frees it once it closes. The
    // added actions and submenus belong to other parents, so they survive that.
    QMenu* menu = box->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(kReceiveMenu.in(m_language));
    menu->addSeparator();
    menu->addActions({showAsText, showAsHex});
    menu->addMenu(m_encodingMenu);
    menu->addSeparator();
    menu->addActions({clear, saveReceived, capture});
    return menu;
}

QMenu* TerminalMenus::sendMenu(QPlainTextEdit* box) const
{
    QMenu* menu = box->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(kSendMenu.in(m_language));
    menu->addSeparator();
    menu->addActions({sendAsText, sendAsHex});
    // The same encoding submenu appears in both menus, so sending and receiving share one
    // encoding.
    menu->addMenu(m_encodingMenu);
    menu->addMenu(m_periodMenu);
    return menu;
}
