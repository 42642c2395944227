#pragma once

// A main window under test: its own ports folder, a module simulator linked as COM1 when
// wanted, and every message box recorded and dismissed.

#include "app/ConfigDialog.h"
#include "app/MessageBox.h"
#include "resources/ResourceIds.h"
#include "sim/ModuleSimulator.h"
#include "sim/PortLink.h"
#include "tests/support/KernelLineView.h"
#include "tests/support/ScopedConfigHome.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct ShownMessage {
    QString title;
    QString text;
    QString informativeText;
    QMessageBox::Icon icon;
    int buttonCount;
};

class DialogTest : public ::testing::Test {
protected:
    ~DialogTest() override;

    // Starts a simulator and links it as the given name.
    sim::ModuleSimulator& addModule(const std::string& portName = "COM1", sim::Options options = {});
    // The same for a module that may not start here (see its startError): false, no link.
    bool tryAddModule(const std::string& portName, sim::Options options);
    // Links a name to a device that does not exist.
    void linkMissing(const std::string& portName);
    // Builds and shows the window: start-up runs as the user would see it.
    ConfigDialog& openWindow();

    // A control by its identifier, found as outside tools find it: by the identifier's name.
    QWidget* item(int id) const;
    QComboBox* list(int id) const { return qobject_cast<QComboBox*>(item(id)); }
    QAbstractButton* button(int id) const { return qobject_cast<QAbstractButton*>(item(id)); }
    QString caption(int id) const;
    static QString caption(const QWidget* widget);
    QString listText(int id) const { return list(id)->currentText(); }
    QString configText() const { return qobject_cast<QLineEdit*>(item(IDC_CONFIG_TEXT))->text(); }
    QString frequency() const { return qobject_cast<QLabel*>(item(IDC_FREQUENCY))->text(); }
    QPlainTextEdit* edit(int id) const { return qobject_cast<QPlainTextEdit*>(item(id)); }

    // The user's actions, through the window's own event handling.
    void click(int id);
    // Picks an entry from the open list.
    void choose(int id, int index);
    void pressKey(int id, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // The settings the simulator's line holds, as the kernel reports them.
    std::optional<LineSettings> lineOf(sim::ModuleSimulator& module) const;

    // Runs while each message box is open, before it is dismissed.
    std::function<void(const ShownMessage&)> whileMessageShown;

    std::vector<ShownMessage> messages;
    std::unique_ptr<ScopedConfigHome> configHome = std::make_unique<ScopedConfigHome>();
    std::vector<std::unique_ptr<sim::ModuleSimulator>> modules;
    std::vector<std::unique_ptr<sim::PortLink>> links;
    std::unique_ptr<ConfigDialog> m_dialog;
};
