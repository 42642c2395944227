#pragma once

#include "terminal/TextEncoding.h"
#include "texts/Language.h"

#include <QObject>

#include <chrono>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QPlainTextEdit;
class QWidget;

// The entries the test terminal adds to the context menus of its send and receive boxes.
// They live as long as the window and hold the choices made in them; each menu shown is
// the box's standard menu with these entries after it.
class TerminalMenus : public QObject {
    Q_OBJECT

public:
    explicit TerminalMenus(QWidget* window);

    // The receive box: view, encoding, Clear, Save received as, Capture/Stop capture.
    QAction* showAsText;
    QAction* showAsHex;
    QAction* encodingSystem;
    QAction* encodingGb18030;
    QAction* clear;
    QAction* saveReceived;
    QAction* capture;
    // The send box: text or hex, the encoding, the repeat period.
    QAction* sendAsText;
    QAction* sendAsHex;
    std::vector<QAction*> periods;

    bool hexView() const;
    bool hexSend() const;
    TextEncoding encoding() const;
    std::chrono::milliseconds period() const;
    QString periodText() const;

    // Every entry in the language of the moment; the capture entry says what it would do.
    void showTexts(Language language, bool capturing);

    // A new menu for the box, deleted when it closes.
    QMenu* receiveMenu(QPlainTextEdit* box) const;
    QMenu* sendMenu(QPlainTextEdit* box) const;

private:
    QAction* choice(QActionGroup* group, bool checked);

    QMenu* m_encodingMenu;
    QMenu* m_periodMenu;
    Language m_language = Language::Chinese;
};
