#pragma once

#include <QApplication>

// The application: runs the main window once and ends with it.
class ConfigApp : public QApplication {
    Q_OBJECT

public:
    ConfigApp(int& argc, char** argv);

    // Runs the main window modally; false: there is nothing left to run afterwards.
    bool InitInstance();
};
