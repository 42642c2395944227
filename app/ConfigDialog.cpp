#include "app/ConfigDialog.h"

#include "app/AboutDialog.h"
#include "app/AccessibleNames.h"
#include "app/Captions.h"
#include "app/DialogBuilder.h"
#include "app/MessageBox.h"
#include "config/ModuleConfig.h"
#include "resources/ResourceIds.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QToolTip>

namespace {

enum class Event { Click, SelectionChange, FocusLost, TimerTick };

constexpr int kWindow = 0;
constexpr int kTimerPeriodMs = 1000;
constexpr unsigned kCloseCommand = 0xF060;
constexpr unsigned kMinimiseCommand = 0xF020;
constexpr unsigned kRestoreCommand = 0xF120;

const char* const kGreeting = "Norvane电子信息技术有限公司\r\nwww.norvane.example\r\n";

bool LocalEncodingIsUtf8()
{
    // The system decoder names itself "Locale" whatever it decodes, so try it on 中.
    return QString::fromLocal8Bit("\xE4\xB8\xAD") == QString(QChar(0x4E2D));
}

bool IsEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

struct ConfigDialog::EventEntry {
    int source;
    Event event;
    void (ConfigDialog::*handler)();
};

// What each event of the window runs. System commands arrive through the context menu
// and F1 (OnSysCommand); the window manager paints the minimised window from its icon.
const ConfigDialog::EventEntry ConfigDialog::kEventTable[] = {
    {IDC_OPEN_CLOSE, Event::Click, &ConfigDialog::OnOpenClose},
    {IDC_CONFIG, Event::Click, &ConfigDialog::OnConfig},
    {IDC_READ, Event::Click, &ConfigDialog::OnRead},
    {IDC_CHANNEL, Event::SelectionChange, &ConfigDialog::OnSelchangeChannel},
    {IDC_CHANNEL, Event::FocusLost, &ConfigDialog::OnKillfocusChannel},
    {IDC_BAND, Event::SelectionChange, &ConfigDialog::OnSelchangeBand},
    {IDC_BAUD, Event::SelectionChange, &ConfigDialog::OnSelchangeConfigList},
    {IDC_COM_TYPE, Event::SelectionChange, &ConfigDialog::OnSelchangeConfigList},
    {IDC_DATA_BITS, Event::SelectionChange, &ConfigDialog::OnSelchangeConfigList},
    {IDC_PARITY, Event::SelectionChange, &ConfigDialog::OnSelchangeConfigList},
    {IDC_STOP_BITS, Event::SelectionChange, &ConfigDialog::OnSelchangeConfigList},
    {IDC_LANGUAGE, Event::Click, &ConfigDialog::ApplyLanguage},
    {IDC_PORT, Event::SelectionChange, &ConfigDialog::OnSelChangePort},
    {IDC_EXIT, Event::Click, &ConfigDialog::OnExit},
    {IDC_SEND, Event::Click, &ConfigDialog::OnSend},
    {kWindow, Event::TimerTick, &ConfigDialog::OnTimer},
    {IDC_COMM_TEST, Event::Click, &ConfigDialog::ApplyOperatingMode},
};

ConfigDialog::ConfigDialog(QWidget* parent)
    : QDialog(parent)
    , m_icon(QStringLiteral(":/mainframe.png"))
    , m_receiver(LocalEncodingIsUtf8())
{
    m_controls = BuildDialog(*this, ConfigDialogTemplate());
    tieLabelsForScreenReaders();
    wireEventTable();
    // Enter in the receive box and Ctrl+Tab in either text box get the dialog's treatment.
    GetDlgItem(IDC_RECEIVE_TEXT)->installEventFilter(this);
    GetDlgItem(IDC_SEND_TEXT)->installEventFilter(this);
    // The port list tells, on hovering, which device the chosen name leads to right now.
    GetDlgItem(IDC_PORT)->installEventFilter(this);
    connect(&m_collector, &TerminalCollector::collected, this,
            [this](const QByteArray& bytes) { showReceived(bytes, TerminalReceiver::End::Tick); });
    connect(&m_port, &SerialPort::deviceLost, this, &ConfigDialog::onDeviceLost);
    OnInitDialog();
}

// Screen readers learn what each list is from the label tied to it. The port list has no
// label on screen, so it gets one that is never shown; its text follows the language.
void ConfigDialog::tieLabelsForScreenReaders()
{
    for (const LabelledList& labelled : LabelledLists())
        control<QLabel>(labelled.labelId)->setBuddy(GetDlgItem(labelled.listId));
    m_portListLabel = new QLabel(this);
    m_portListLabel->hide();
    m_portListLabel->setBuddy(GetDlgItem(IDC_PORT));
}

void ConfigDialog::wireEventTable()
{
    for (const EventEntry& entry : kEventTable) {
        const auto handler = entry.handler;
        const auto run = [this, handler] { (this->*handler)(); };
        switch (entry.event) {
        case Event::Click: connect(button(entry.source), &QAbstractButton::clicked, this, run); break;
        case Event::SelectionChange: connect(list(entry.source), &QComboBox::activated, this, run); break;
        case Event::FocusLost:
            m_killFocusSource = GetDlgItem(entry.source);
            m_killFocusSource->installEventFilter(this);
            break;
        case Event::TimerTick: connect(&m_timer, &QTimer::timeout, this, run); break;
        }
    }
}

bool ConfigDialog::OnInitDialog()
{
    // The lists were filled from the template's list data when the window was built.
    setWindowIcon(m_icon);
    selectEntry(IDC_PORT, 0);
    setText(IDC_CONFIG_TEXT, QString::fromLatin1(kDefaultConfigText));
    OnOpenClose(); // the port is closed, so this opens it
    ApplyConfigText();
    setChecked(IDC_LANGUAGE, true);
    setChecked(IDC_DISPLAY_TIME, true);
    setChecked(IDC_AUTO_REPEAT, true);
    ApplyLanguage();
    m_timer.start(kTimerPeriodMs);
    setText(IDC_SEND_TEXT, QString::fromUtf8(kGreeting));
    giveInitialFocus();
    return true;
}

void ConfigDialog::giveInitialFocus()
{
    for (const ControlTemplate& control : ConfigDialogTemplate().controls) {
        QWidget* widget = GetDlgItem(control.id);
        if (widget && widget->focusPolicy() != Qt::NoFocus && widget->isEnabled() && control.visible) {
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
            || list(IDC_CHANNEL)->view()->isVisible();
        if (!ownPopup)
            OnKillfocusChannel();
    } else if (event->type() == QEvent::ToolTip && watched == GetDlgItem(IDC_PORT)) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), PortTooltip(text(IDC_PORT), isChinese()),
                           GetDlgItem(IDC_PORT));
        return true;
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* edit = qobject_cast<QPlainTextEdit*>(watched);
        if (edit && key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier) {
            edit->insertPlainText(QStringLiteral("\t"));
            return true;
        }
        if (watched == GetDlgItem(IDC_RECEIVE_TEXT) && IsEnter(key)) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The control of that identifier, of the kind asked for; a handler that asks for a control
// the template does not have is a fault in the program, stopped here rather than later.
template <typename Control> Control* ConfigDialog::control(int id) const
{
    auto* found = qobject_cast<Control*>(GetDlgItem(id));
    if (!found)
        qFatal("control %d is missing or is no %s", id, Control::staticMetaObject.className());
    return found;
}

QAbstractButton* ConfigDialog::button(int id) const
{
    return control<QAbstractButton>(id);
}

QComboBox* ConfigDialog::list(int id) const
{
    return control<QComboBox>(id);
}

QPlainTextEdit* ConfigDialog::multiLineEdit(int id) const
{
    return control<QPlainTextEdit>(id);
}

bool ConfigDialog::isChecked(int id) const
{
    return button(id)->isChecked();
}

void ConfigDialog::setChecked(int id, bool checked)
{
    const QSignalBlocker quiet(GetDlgItem(id));
    button(id)->setChecked(checked);
}

void ConfigDialog::enable(int id, bool enabled)
{
    GetDlgItem(id)->setEnabled(enabled);
}

void ConfigDialog::selectEntry(int id, int index)
{
    const QSignalBlocker quiet(GetDlgItem(id));
    list(id)->setCurrentIndex(index);
}

// Multi-line fields give and take their line breaks as CR LF, as the line carries them.
void ConfigDialog::setText(int id, const QString& text)
{
    QWidget* widget = GetDlgItem(id);
    const QSignalBlocker quiet(widget);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget))
        edit->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    else if (auto* line = qobject_cast<QLineEdit*>(widget))
        line->setText(text);
    else if (auto* abstractButton = qobject_cast<QAbstractButton*>(widget))
        abstractButton->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(text);
    else
        widget->setProperty("text", text);
}

QString ConfigDialog::text(int id) const
{
    QWidget* widget = GetDlgItem(id);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        // The raw text, as toPlainText would turn non-breaking spaces into plain ones.
        return edit->document()
            ->toRawText()
            .replace(QChar::ParagraphSeparator, QLatin1String("\r\n"))
            .replace(QChar::LineSeparator, QLatin1String("\r\n"));
    }
    if (auto* comboBox = qobject_cast<QComboBox*>(widget))
        return comboBox->currentText();
    return widget->property("text").toString();
}

QByteArray ConfigDialog::bytesOf(int editId) const
{
    return text(editId).toLocal8Bit();
}
