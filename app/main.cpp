// Velmorak: the program starts here and hands over to the application object
// (app/VelmorakApp.h), or prints its version with --version.
#include "app/VelmorakApp.h"
#include "res/StringTable.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Velmorak %s\n", VELMORAK_VERSION);
            return 0;
        }
    }
    CVelmorakApp::PrepareEnvironment(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(VELMORAK_VERSION));
    QApplication::setApplicationName(LoadResString(AFX_IDS_APP_TITLE));
    return CVelmorakApp::Run(argc, argv);
}
