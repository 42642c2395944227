/*
 * Runs the configuration window modally, once; InitInstance returns false when it closes.
 */
#include "app/ConfigApp.h"

#include "app/ConfigDialog.h"

ConfigApp::ConfigApp(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool ConfigApp::InitInstance()
{
    ConfigDialog dialog;
    dialog.exec();
    return false;
}
