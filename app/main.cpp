#include "app/KronaltApplication.h"
#include "app/TFormMain.h"
#include "platform/SystemPlatform.h"

int main(int argc, char** argv) {
    KronaltApplication app(argc, argv);
    SystemPlatform system;
    TFormMain FormMain(system.platform());
    FormMain.show();
    return app.exec();
}
