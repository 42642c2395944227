#include "ConfigApp.h"

#include "ConfigDialog.h"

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
