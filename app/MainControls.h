#pragma once

class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
struct DialogTemplate;

// The main window's controls, each by its name and of its own kind, as the window's
// template builds them. Each control also carries its identifier's name (IDC_...) as its
// object name.
struct MainControls {
    // The top row: the port and the window's switches.
    QComboBox* port;
    QPushButton* openClose;
    QCheckBox* language;
    QCheckBox* commTest;
    QPushButton* exit;

    // The configuration panel: the seven lists with their labels, the frequency of the
    // channel, the configuration text they encode (hidden), Config and Read.
    QGroupBox* configGroup;
    QLabel* bandLabel;
    QComboBox* band;
    QLabel* channelLabel;
    QComboBox* channel;
    QLabel* comTypeLabel;
    QComboBox* comType;
    QLabel* baudLabel;
    QComboBox* baud;
    QLabel* dataBitsLabel;
    QComboBox* dataBits;
    QLabel* parityLabel;
    QComboBox* parity;
    QLabel* stopBitsLabel;
    QComboBox* stopBits;
    QLabel* frequency;
    QLineEdit* configText;
    QPushButton* config;
    QPushButton* read;

    // The test terminal.
    QGroupBox* commTestGroup;
    QPlainTextEdit* sendText;
    QPushButton* send;
    QCheckBox* autoRepeat;
    QCheckBox* displayTime;
    QPlainTextEdit* receiveText;
};

// Builds the main window from its template and hands back its controls. This is the one
// place where the controls' kinds are checked, once: a template row of another kind than
// its control here stops the program while the window is built.
MainControls BuildMainWindow(QDialog& window, const DialogTemplate& dialogTemplate);
