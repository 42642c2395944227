/*
 * Drives the configuration dialog for tests as a user would. Simulators are started and linked by
 * port name. openWindow installs a message observer that records each message box and accepts it
 * shortly after, then builds and shows the dialog. Controls are found by the object name the
 * dialog template gives each identifier, and clicks, list choices and keys go through Qt's test
 * events.
 */
#include "tests/support/DialogFixture.h"

#include "resources/DialogTemplate.h"

#include <QAbstractItemView>
#include <QTimer>

DialogTest::~DialogTest()
{
    // The observer captures this, so it is removed first; the dialog is destroyed before the links
    // and the simulators.
    SetMessageObserver(nullptr);
    m_dialog.reset();
    links.clear();
    modules.clear();
}

sim::ModuleSimulator& DialogTest::addModule(const std::string& portName, sim::Options options)
{
    // A simulator that failed to start has still been appended, so back() names it for the
    // message.
    EXPECT_TRUE(tryAddModule(portName, std::move(options))) << modules.back()->startError().message();
    return *modules.back();
}

bool DialogTest::tryAddModule(const std::string& portName, sim::Options options)
{
    sim::ModuleSimulator& module = *modules.emplace_back(std::make_unique<sim::ModuleSimulator>(std::move(options)));
    if (!module.start())
        return false;
    links.push_back(std::make_unique<sim::PortLink>(portName, module.devicePath()));
    return true;
}

void DialogTest::linkMissing(const std::string& portName)
{
    links.push_back(std::make_unique<sim::PortLink>(portName, (configHome->path() / "no-such-device").string()));
}

ConfigDialog& DialogTest::openWindow()
{
    SetMessageObserver([this](QMessageBox& box) {
        const ShownMessage shown{box.windowTitle(), box.text(), box.informativeText(), box.icon(),
                                 static_cast<int>(box.buttons().size())};
        messages.push_back(shown);
        // Dismissed a moment later, as a person would: bytes still on the line arrive meanwhile.
        QTimer::singleShot(20, &box, [this, shown, &box] {
            if (whileMessageShown)
                whileMessageShown(shown);
            box.accept();
        });
    });
    m_dialog = std::make_unique<ConfigDialog>();
    m_dialog->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    return *m_dialog;
}

QWidget* DialogTest::item(int id) const
{
    for (const ControlTemplate& row : ConfigDialogTemplate().controls) {
        // Rows with IDC_STATIC are skipped, so that identifier gives nullptr.
        if (row.id == id && row.id != IDC_STATIC)
            return m_dialog->findChild<QWidget*>(QString::fromUtf8(row.name), Qt::FindDirectChildrenOnly);
    }
    return nullptr;
}

QString DialogTest::caption(int id) const
{
    return caption(item(id));
}

QString DialogTest::caption(const QWidget* widget)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(widget))
        return b->text();
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    // Any other widget gives its title property, which a group box holds.
    return widget->property("title").toString();
}

void DialogTest::click(int id)
{
    QTest::mouseClick(item(id), Qt::LeftButton);
}

void DialogTest::choose(int id, int index)
{
    // As a user does it: open the list, move to the entry, press Enter.
    QComboBox* comboBox = list(id);
    comboBox->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(comboBox, Qt::Key_F4);
    QAbstractItemView* view = comboBox->view();
    // ASSERT returns only from this function, so the test goes on after a failed choose.
    ASSERT_TRUE(view->isVisible()) << "the list did not open";
    view->setCurrentIndex(comboBox->model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_FALSE(view->isVisible());
}

void DialogTest::pressKey(int id, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Focus comes first, so the key reaches the control as it would from the keyboard.
    item(id)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(item(id), key, modifiers);
}

std::optional<LineSettings> DialogTest::lineOf(sim::ModuleSimulator& module) const
{
    return KernelLineSettings(module.masterFd());
}
