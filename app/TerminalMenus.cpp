#include "app/TerminalMenus.h"

#include "app/TerminalTexts.h"
#include "terminal/RepeatPeriod.h"

#include <QActionGroup>
#include <QMenu>
#include <QPlainTextEdit>

namespace {

QString PeriodText(std::chrono::milliseconds period, bool chinese)
{
    if (period.count() % 1000 == 0)
        return TerminalTextOf(TerminalText::Seconds, chinese).arg(period.count() / 1000);
    return TerminalTextOf(TerminalText::Milliseconds, chinese).arg(period.count());
}

} // namespace

TerminalMenus::TerminalMenus(QWidget* window)
    : QObject(window)
    , m_encodingMenu(new QMenu(window))
    , m_periodMenu(new QMenu(window))
{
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
    for (const std::chrono::milliseconds period : kRepeatPeriods) {
        periods.push_back(choice(repeat, period == kDefaultRepeatPeriod));
        periods.back()->setData(static_cast<qlonglong>(period.count()));
        m_periodMenu->addAction(periods.back());
    }
}

QAction* TerminalMenus::choice(QActionGroup* group, bool checked)
{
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
    return encodingGb18030->isChecked() ? TextEncoding::Gb18030 : TextEncoding::System;
}

std::chrono::milliseconds TerminalMenus::period() const
{
    return std::chrono::milliseconds(periods.front()->actionGroup()->checkedAction()->data().toLongLong());
}

QString TerminalMenus::periodText() const
{
    return PeriodText(period(), m_chinese);
}

void TerminalMenus::showTexts(bool chinese, bool capturing)
{
    m_chinese = chinese;
    const auto text = [chinese](TerminalText id) { return TerminalTextOf(id, chinese); };
    showAsText->setText(text(TerminalText::ShowAsText));
    showAsHex->setText(text(TerminalText::ShowAsHex));
    m_encodingMenu->setTitle(text(TerminalText::Encoding));
    encodingSystem->setText(text(TerminalText::EncodingSystem));
    encodingGb18030->setText(text(TerminalText::EncodingGb18030));
    clear->setText(text(TerminalText::Clear));
    saveReceived->setText(text(TerminalText::SaveReceived));
    capture->setText(text(capturing ? TerminalText::StopCapture : TerminalText::CaptureToFile));
    sendAsText->setText(text(TerminalText::SendAsText));
    sendAsHex->setText(text(TerminalText::SendAsHex));
    m_periodMenu->setTitle(text(TerminalText::RepeatEvery));
    for (QAction* action : periods)
        action->setText(PeriodText(std::chrono::milliseconds(action->data().toLongLong()), chinese));
}

QMenu* TerminalMenus::receiveMenu(QPlainTextEdit* box) const
{
    QMenu* menu = box->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(TerminalTextOf(TerminalText::ReceiveMenu, m_chinese));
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
    menu->setAccessibleName(TerminalTextOf(TerminalText::SendMenu, m_chinese));
    menu->addSeparator();
    menu->addActions({sendAsText, sendAsHex});
    menu->addMenu(m_encodingMenu);
    menu->addMenu(m_periodMenu);
    return menu;
}
