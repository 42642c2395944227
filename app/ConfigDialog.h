#pragma once

#include "app/MainControls.h"
#include "app/TerminalMenus.h"
#include "config/BandTable.h"
#include "serial/Port.h"
#include "serial/PortReturnWait.h"
#include "terminal/CaptureFile.h"
#include "terminal/ReceiveShowings.h"
#include "terminal/TerminalCollector.h"
#include "terminal/TerminalReceiver.h"
#include "terminal/TrafficRecord.h"
#include "texts/Language.h"

#include <QDialog>
#include <QIcon>
#include <QTimer>

#include <memory>
#include <optional>

class QLabel;

// The main window. Every user action and timer tick reaches one of its handlers through
// the event table; the controls themselves hold the window's state.
class ConfigDialog : public QDialog {
    Q_OBJECT

public:
    explicit ConfigDialog(QWidget* parent = nullptr);

    const MainControls& controls() const { return m_controls; }

    // The handlers that the event table, the context menu and F1 run.
    void OnSysCommand(unsigned id, long parameter);
    void OnExit();
    void OnOpenClose();
    void OnSelChangePort();
    void ApplyOperatingMode();
    void OnSelchangeConfigList();
    void OnSelchangeBand();
    void OnSelchangeChannel();
    void OnKillfocusChannel();
    void OnRead();
    void OnConfig();
    void OnSend();
    void OnTimer();
    void ApplyLanguage();

    // Sets the lists from the configuration text, as start-up and Read do.
    void ApplyConfigText();

    Language language() const { return m_language; }

    // What the test terminal has sent and taken from the port in this session, byte for byte.
    const TrafficRecord& traffic() const { return m_traffic; }
    // The entries of the send and receive boxes' context menus.
    const TerminalMenus& terminalMenus() const { return *m_menus; }
    // Whether the window waits for a lost port's device to come back.
    bool watchesForReconnect() const { return m_returnWait && m_returnWait->waiting(); }

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void wireEventTable();
    void tieLabelsForScreenReaders();
    void nameForScreenReaders();

    // Start-up: what runs between building the window and showing it.
    bool OnInitDialog();
    void OpenPort();
    // Opens the port where location leads, as the port from now on.
    OpenResult openAt(const PortLocation& location);
    // What the window shows once the port has opened: configuration mode.
    void showPortOpened();
    // The port that leads where the chosen name does, closed; it replaces the last one.
    void usePort(std::unique_ptr<Port> port);
    // Applies the settings to the open port; when the port does not keep them, says so and
    // what the device holds instead.
    bool applyLineSettings(const LineSettings& settings);
    void RebuildConfigText();
    void SetChannel(int channel);

    void giveInitialFocus();
    void showReceived(const QByteArray& arrived, TerminalReceiver::End end);
    void showCollectedNow();
    void onDeviceLost();
    void endExchange();

    // The context menus of the send and receive boxes, and what their entries do.
    void wireTerminalMenus();
    void showTerminalMenu(QPlainTextEdit* box, const QPoint& globalPos);
    void showTerminalTexts();
    void showReceiveView();
    void useEncoding();
    void clearReceived();
    void saveReceived();
    void startOrStopCapture();
    void stopCapture();
    void capturePassing(TrafficRecord::Direction direction, const QByteArray& bytes);
    void useRepeatPeriod();
    // The bytes the send box stands for, or nothing when its hex does not parse; a tick's
    // refusal is told once.
    std::optional<QByteArray> bytesToSend(bool onTick);
    void warnIfEchoOutlastsPeriod(qsizetype bytes);
    // Tells later, from the event loop: the tick or chunk under way goes on first.
    void tellLater(const QString& text);

    // After "disconnected!": closes the port as Open/Close does and waits for its device to
    // be back where the user opened it; then opens it as Open/Close would, back in test
    // mode when the window was in it.
    void closeAndAwaitDevice();
    void stopReconnectWatch();
    void tryReconnect();
    // The Open/Close button's tooltip tells while the window waits, and for what.
    void showReconnectWait();

    // Built first: everything after it may use the controls.
    const MainControls m_controls;
    Language m_language = Language::Chinese;
    // The band whose channel range and frequencies are in force; all zero until one is loaded.
    BandInfo m_band{0.0, 0, 0};
    // Made anew at each open, for what the chosen name leads to; closed until then.
    std::unique_ptr<Port> m_port = MakePort({});
    // The device the open port leads to.
    QString m_device;
    QIcon m_icon;
    QTimer m_timer;
    TerminalReceiver m_receiver;
    TrafficRecord m_traffic;
    TerminalCollector m_collector{*m_port, m_traffic};
    TerminalMenus* m_menus = nullptr;
    ReceiveShowings m_showings{m_traffic};
    // What the text view would show while the hex view is shown, for the 500-byte rule.
    QByteArray m_textWhileHex;
    CaptureFile m_capture;
    // The line settings of test mode, to tell whether an echo fits the repeat period.
    LineSettings m_testLine = kConfigurationMode;
    bool m_refusalTold = false;
    bool m_echoOutlastsPeriodTold = false;
    // What the window waits for when the open port's device goes away: where the name led
    // when the user opened the port.
    std::unique_ptr<PortReturnWait> m_returnWait;
    // Read or Config is talking to the module or showing its outcome; a device lost
    // meanwhile is dealt with once it is done.
    bool m_exchangeRunning = false;
    bool m_deviceLostInExchange = false;
    QWidget* m_killFocusSource = nullptr;
    QLabel* m_portListLabel = nullptr;
};
