#include "app/ConfigDialog.h"

#include "app/AboutDialog.h"
#include "app/AccessibleNames.h"
#include "app/Captions.h"
#include "app/ControlValues.h"
#include "app/MessageBox.h"
#include "config/ModuleConfig.h"
#include "resources/DialogTemplate.h"
#include "resources/ResourceIds.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolTip>

#include <variant>

namespace {

constexpr int kTimerPeriodMs = 1000;
constexpr unsigned kCloseCommand = 0xF060;
constexpr unsigned kMinimiseCommand = 0xF020;
constexpr unsigned kRestoreCommand = 0xF120;

const char* const kGreeting = "Norvane电子信息技术有限公司\r\nwww.norvane.example\r\n";

bool IsEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// The keys that open a context menu: the Menu key, and Shift+F10.
bool IsMenuKey(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Menu && key->modifiers() == Qt::NoModifier)
        || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier);
}

enum class Event { Click, SelectionChange, FocusLost, TimerTick };
using Handler = void (ConfigDialog::*)();

// One entry of the event table: an event of a control or of the window's timer, and the
// handler it runs. Each event comes from one kind of source, and the functions that make
// the entries take only that kind.
struct EventEntry {
    Event event;
    std::variant<QAbstractButton*, QComboBox*, QTimer*> source;
    Handler handler;
};

EventEntry Click(QAbstractButton* button, Handler handler)
{
    return {Event::Click, button, handler};
}

EventEntry SelectionChange(QComboBox* list, Handler handler)
{
    return {Event::SelectionChange, list, handler};
}

EventEntry FocusLost(QComboBox* list, Handler handler)
{
    return {Event::FocusLost, list, handler};
}

EventEntry TimerTick(QTimer* timer, Handler handler)
{
    return {Event::TimerTick, timer, handler};
}

} // namespace

ConfigDialog::ConfigDialog(QWidget* parent)
    : QDialog(parent)
    , m_controls(BuildMainWindow(*this, ConfigDialogTemplate()))
    , m_icon(QStringLiteral(":/mainframe.png"))
    , m_receiver(SplitOf(TextEncoding::System))
{
    tieLabelsForScreenReaders();
    wireEventTable();
    wireTerminalMenus();
    // Enter in the receive box and Ctrl+Tab in either text box get the dialog's treatment.
    m_controls.receiveText->installEventFilter(this);
    m_controls.sendText->installEventFilter(this);
    // The port list tells, on hovering, which device the chosen name leads to right now.
    m_controls.port->installEventFilter(this);
    connect(&m_collector, &TerminalCollector::collected, this,
            [this](const QByteArray& bytes) { showReceived(bytes, TerminalReceiver::End::Tick); });
    OnInitDialog();
}

// Screen readers learn what each list is from the label tied to it. The port list has no
// label on screen, so it gets one that is never shown; its text follows the language.
void ConfigDialog::tieLabelsForScreenReaders()
{
    for (const LabelledList& labelled : LabelledLists(m_controls))
        labelled.label->setBuddy(labelled.list);
    m_portListLabel = new QLabel(this);
    m_portListLabel->hide();
    m_portListLabel->setBuddy(m_controls.port);
}

void ConfigDialog::wireEventTable()
{
    // What each event of the window runs. System commands arrive through the context menu
    // and F1 (OnSysCommand); the window manager paints the minimised window from its icon.
    const MainControls& c = m_controls;
    const EventEntry eventTable[] = {
        Click(c.openClose, &ConfigDialog::OnOpenClose),
        Click(c.config, &ConfigDialog::OnConfig),
        Click(c.read, &ConfigDialog::OnRead),
        SelectionChange(c.channel, &ConfigDialog::OnSelchangeChannel),
        FocusLost(c.channel, &ConfigDialog::OnKillfocusChannel),
        SelectionChange(c.band, &ConfigDialog::OnSelchangeBand),
        SelectionChange(c.baud, &ConfigDialog::OnSelchangeConfigList),
        SelectionChange(c.comType, &ConfigDialog::OnSelchangeConfigList),
        SelectionChange(c.dataBits, &ConfigDialog::OnSelchangeConfigList),
        SelectionChange(c.parity, &ConfigDialog::OnSelchangeConfigList),
        SelectionChange(c.stopBits, &ConfigDialog::OnSelchangeConfigList),
        Click(c.language, &ConfigDialog::ApplyLanguage),
        SelectionChange(c.port, &ConfigDialog::OnSelChangePort),
        Click(c.exit, &ConfigDialog::OnExit),
        Click(c.send, &ConfigDialog::OnSend),
        TimerTick(&m_timer, &ConfigDialog::OnTimer),
        Click(c.commTest, &ConfigDialog::ApplyOperatingMode),
    };
    for (const EventEntry& entry : eventTable) {
        const auto run = [this, handler = entry.handler] { (this->*handler)(); };
        switch (entry.event) {
        case Event::Click:
            connect(std::get<QAbstractButton*>(entry.source), &QAbstractButton::clicked, this, run);
            break;
        case Event::SelectionChange:
            connect(std::get<QComboBox*>(entry.source), &QComboBox::activated, this, run);
            break;
        case Event::FocusLost:
            m_killFocusSource = std::get<QComboBox*>(entry.source);
            m_killFocusSource->installEventFilter(this);
            break;
        case Event::TimerTick: connect(std::get<QTimer*>(entry.source), &QTimer::timeout, this, run); break;
        }
    }
}

bool ConfigDialog::OnInitDialog()
{
    // The lists were filled from the template's list data when the window was built.
    setWindowIcon(m_icon);
    SelectEntry(m_controls.port, 0);
    SetText(m_controls.configText, QString::fromLatin1(kDefaultConfigText));
    OnOpenClose(); // the port is closed, so this opens it
    ApplyConfigText();
    SetChecked(m_controls.language, true);
    SetChecked(m_controls.displayTime, true);
    SetChecked(m_controls.autoRepeat, true);
    ApplyLanguage();
    m_timer.start(kTimerPeriodMs);
    SetText(m_controls.sendText, QString::fromUtf8(kGreeting));
    giveInitialFocus();
    return true;
}

// The first control in tab order that takes the focus now.
void ConfigDialog::giveInitialFocus()
{
    for (QWidget* widget = nextInFocusChain(); widget != this; widget = widget->nextInFocusChain()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisibleTo(this)) {
            widget->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void ConfigDialog::OnSysCommand(unsigned id, long /*parameter*/)
{
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        AboutDialog about(this);
        about.exec();
        return;
    }
    switch (id & 0xFFF0) {
    case kCloseCommand: reject(); break;
    case kMinimiseCommand: showMinimized(); break;
    case kRestoreCommand: showNormal(); break;
    default: break;
    }
}

void ConfigDialog::OnExit()
{
    accept();
}

// However the window ends, the test terminal shows what it has collected first; the
// timer ends with the window.
void ConfigDialog::done(int result)
{
    showCollectedNow();
    stopCapture();
    stopReconnectWatch();
    m_timer.stop();
    QDialog::done(result);
}

void ConfigDialog::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    const QString aboutText = QString::fromUtf8(LoadResourceString(IDS_ABOUTBOX));
    if (!aboutText.isEmpty()) {
        menu.addSeparator();
        menu.addAction(aboutText, this, [this] { OnSysCommand(IDM_ABOUTBOX, 0); });
    }
    menu.exec(event->globalPos());
}

void ConfigDialog::keyPressEvent(QKeyEvent* event)
{
    if (IsEnter(event)) {
        // No button is the default: Enter clicks a focused button, elsewhere it is OK.
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget()))
            focused->click();
        else
            accept();
        return;
    }
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        OnSysCommand(IDM_ABOUTBOX, 0);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool ConfigDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && watched == m_killFocusSource && isVisible()) {
        // Opening the list moves the focus into its popup; the list has not lost it.
        const bool ownPopup = static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason
            || m_controls.channel->view()->isVisible();
        if (!ownPopup)
            OnKillfocusChannel();
    } else if (event->type() == QEvent::ToolTip && watched == m_controls.port) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                           PortTooltip(m_controls.port->currentText(), m_language), m_controls.port);
        return true;
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* edit = qobject_cast<QPlainTextEdit*>(watched);
        if (edit && key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier) {
            edit->insertPlainText(QStringLiteral("\t"));
            return true;
        }
        if (edit && IsMenuKey(key)) {
            showTerminalMenu(edit, edit->viewport()->mapToGlobal(edit->cursorRect().center()));
            return true;
        }
        if (watched == m_controls.receiveText && IsEnter(key)) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
