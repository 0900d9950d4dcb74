// Velmorak: start-up. The main frame comes later; for now the program shows an
// empty main window, or prints its version with --version.
#include "model/ErrorLog.h"
#include "model/globalhelper.h"

#include <QApplication>
#include <QMainWindow>
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Velmorak %s\n", VELMORAK_VERSION);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(VELMORAK_VERSION));
    QApplication::setApplicationName(LoadResString(AFX_IDS_APP_TITLE));
    g_LogPath = GetExeFolder() + QStringLiteral("Velmorak.log");
    QMainWindow window;
    window.setWindowTitle(LoadResString(AFX_IDS_APP_TITLE));
    window.resize(900, 600);
    window.show();
    return app.exec();
}
