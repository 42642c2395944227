#include "app/ConfigApp.h"

int main(int argc, char** argv)
{
    ConfigApp app(argc, argv);
    app.InitInstance();
    return 0;
}
