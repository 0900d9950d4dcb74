// Velmorak: the program starts here and hands over to the application object
// (app/VelmorakApp.h), or prints its version (--version) or its usage
// (--help, -h).
#include "app/CommandLineInfoEx.h"
#include "app/VelmorakApp.h"

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Velmorak %s\n", VELMORAK_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            const QByteArray usage = CCommandLineInfoEx::UsageText().toUtf8();
            std::fwrite(usage.constData(), 1, size_t(usage.size()), stdout);
            return 0;
        }
    }
    return CVelmorakApp::Main(argc, argv);
}
