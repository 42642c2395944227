// The context menus of the test terminal's boxes: how the receive box shows the bytes, in
// which encoding text goes both ways, Clear, Save received as, Capture; how the send box's
// text is read, and how often AutoRepeat sends it.
#include "app/ConfigDialog.h"

#include "app/ControlValues.h"
#include "app/FileChoice.h"
#include "app/MessageBox.h"
#include "texts/TerminalTexts.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSaveFile>

// Must run before either box's menu is requested, since it creates m_menus. Every action goes to a
// slot that reads the menu's state afresh instead of being passed a value.
void ConfigDialog::wireTerminalMenus()
{
    m_menus = new TerminalMenus(this);
    for (QPlainTextEdit* box : {m_controls.sendText, m_controls.receiveText}) {
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        // The signal's point is in viewport coordinates, so it is mapped through the viewport, not
        // the box, to place the menu.
        connect(box, &QWidget::customContextMenuRequested, this,
                [this, box](const QPoint& at) { showTerminalMenu(box, box->viewport()->mapToGlobal(at)); });
    }
    // Both view entries reach one slot, which asks hexView() which one is now checked.
    for (QAction* view : {m_menus->showAsText, m_menus->showAsHex})
        connect(view, &QAction::triggered, this, &ConfigDialog::showReceiveView);
    for (QAction* encoding : {m_menus->encodingSystem, m_menus->encodingGb18030})
        connect(encoding, &QAction::triggered, this, &ConfigDialog::useEncoding);
    connect(m_menus->clear, &QAction::triggered, this, &ConfigDialog::clearReceived);
    connect(m_menus->saveReceived, &QAction::triggered, this, &ConfigDialog::saveReceived);
    connect(m_menus->capture, &QAction::triggered, this, &ConfigDialog::startOrStopCapture);
    for (QAction* period : m_menus->periods)
        connect(period, &QAction::triggered, this, &ConfigDialog::useRepeatPeriod);
    // A refusal or a warning is told again once the user has changed what is sent.
    const auto tellAgain = [this] {
        m_refusalTold = false;
        m_echoOutlastsPeriodTold = false;
    };
    connect(m_controls.sendText, &QPlainTextEdit::textChanged, this, tellAgain);
    for (QAction* sending : {m_menus->sendAsText, m_menus->sendAsHex})
        connect(sending, &QAction::triggered, this, tellAgain);
    // The observer sees every chunk in both directions; capturePassing returns at once when no
    // capture is open.
    m_traffic.setObserver(
        [this](TrafficRecord::Direction direction, const QByteArray& bytes) { capturePassing(direction, bytes); });
}

void ConfigDialog::showTerminalMenu(QPlainTextEdit* box, const QPoint& globalPos)
{
    QMenu* menu = box == m_controls.receiveText ? m_menus->receiveMenu(box) : m_menus->sendMenu(box);
    menu->popup(globalPos);
}

void ConfigDialog::showTerminalTexts()
{
    // m_capture.isOpen() decides whether the capture entry reads Capture or Stop capture, so this
    // is called after every open and close.
    m_menus->showTexts(m_language, m_capture.isOpen());
}

// Both views show the bytes since the box was last emptied, from the record.
void ConfigDialog::showReceiveView()
{
    QPlainTextEdit* box = m_controls.receiveText;
    const TextEncoding encoding = m_menus->encoding();
    if (m_menus->hexView()) {
        // Before hex replaces the box's contents, the text shown so far is kept, encoded back to
        // bytes with the current encoding.
        m_textWhileHex = Encoded(TextOf(box), encoding);
        SetText(box, QString::fromLatin1(m_showings.asHex()));
    } else {
        // The text view is rebuilt from the whole record, decoded with the chosen encoding, so
        // switching back shows everything since the last Clear.
        SetText(box, Decoded(m_showings.asText(SplitOf(encoding)), encoding));
    }
    box->moveCursor(QTextCursor::End);
    box->ensureCursorVisible();
}

void ConfigDialog::useEncoding()
{
    const CharacterSplit split = SplitOf(m_menus->encoding());
    // A new receiver built with the new encoding's split replaces the old one, and whatever the
    // old one held goes with it.
    m_receiver = TerminalReceiver(split);
    // In hex view the box keeps its hex; only the text kept for a later switch back is rebuilt
    // from the record.
    if (m_menus->hexView())
        m_textWhileHex = m_showings.asText(split);
    else
        showReceiveView();
}

void ConfigDialog::clearReceived()
{
    // Record, kept text and box are emptied together, so neither view brings back cleared bytes.
    m_showings.clear();
    m_textWhileHex.clear();
    SetText(m_controls.receiveText, QString());
}

void ConfigDialog::saveReceived()
{
    const QStringList kinds{kSaveAsText.in(m_language), kSaveRaw.in(m_language)};
    const std::optional<FileChoice> chosen = ChooseFileToWrite(this, kSaveTitle.in(m_language), kinds);
    if (!chosen)
        return;
    // kind is the index into kinds: 0 saves the text as shown, 1 saves the raw bytes.
    const bool raw = chosen->kind == 1;
    // The text choice saves the box exactly as shown, re-encoded; in hex view that is the hex
    // digits.
    const QByteArray bytes = raw ? m_showings.received() : Encoded(TextOf(m_controls.receiveText), m_menus->encoding());
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed open,
    // a short write or a failed commit therefore leaves an existing file as it was.
    QSaveFile file(chosen->path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return;
    ShowMessage(this, kSaveFailed.in(m_language).arg(chosen->path, file.errorString()), QMessageBox::Warning);
}

void ConfigDialog::startOrStopCapture()
{
    if (m_capture.isOpen()) {
        stopCapture();
        return;
    }
    const QStringList kinds{kCaptureLog.in(m_language), kCaptureRaw.in(m_language)};
    const std::optional<FileChoice> chosen = ChooseFileToWrite(this, kCaptureTitle.in(m_language), kinds);
    if (!chosen)
        return;
    const auto format = chosen->kind == 1 ? CaptureFile::Format::Raw : CaptureFile::Format::Log;
    // The capture takes the encoding chosen at the moment it opens.
    if (!m_capture.open(chosen->path, format, m_menus->encoding())) {
        ShowMessage(this, kCaptureOpenFailed.in(m_language).arg(chosen->path, m_capture.errorString()),
                    QMessageBox::Warning);
        return;
    }
    showTerminalTexts();
}

void ConfigDialog::stopCapture()
{
    m_capture.close();
    showTerminalTexts();
}

// Every chunk that passes the terminal, both ways, before it is shown. A file that no
// longer takes it ends the capture, never the terminal.
void ConfigDialog::capturePassing(TrafficRecord::Direction direction, const QByteArray& bytes)
{
    // Only a failed write to an open capture goes on past this line.
    if (!m_capture.isOpen() || m_capture.write(direction, bytes))
        return;
    // The file's name and error are read before stopCapture closes it.
    const QString text = kCaptureStopped.in(m_language).arg(m_capture.fileName(), m_capture.errorString());
    stopCapture();
    // The warning is queued, not shown inside the observer, so the traffic path never waits on a
    // message box.
    tellLater(text);
}

void ConfigDialog::useRepeatPeriod()
{
    // A new period can change whether the echo outlasts it, so that warning may be given again.
    m_echoOutlastsPeriodTold = false;
    m_timer.setInterval(m_menus->period());
    m_collector.setTimes(CollectionTimesFor(m_menus->period()));
}

void ConfigDialog::tellLater(const QString& text)
{
    // A queued call runs from the event loop after the current call returns. Because this is the
    // context object, the call is dropped if the dialog is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, text] { ShowMessage(this, text, QMessageBox::Warning); }, Qt::QueuedConnection);
}
