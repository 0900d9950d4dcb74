// Velmorak starts here. Built twice: as velmorak, the program the user
// starts, with Qt Core alone, which prints the version or the usage, runs an
// unattended run that nobody can see by itself, and hands every other
// command line to velmorak-gui by exec (app/UnattendedStart.h); and as
// velmorak-gui (VELMORAK_GUI), the full program (app/VelmorakApp.h).
#include "app/CommandLineInfoEx.h"
#include "app/UnattendedStart.h"

#ifdef VELMORAK_GUI
#include "app/VelmorakApp.h"
#else
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#endif

int main(int argc, char* argv[]) {
    if (const int status = PrintInformationSwitch(argc, argv); status >= 0)
        return status;
#ifdef VELMORAK_GUI
    return CVelmorakApp::Main(argc, argv);
#else
    CCommandLineInfoEx cmdInfo;
    cmdInfo.Parse(argc, argv);
    if (cmdInfo.AsksUnattendedRun() && !AnyoneCanAnswer())
        RunProgramWithoutWindow(argc, argv, cmdInfo);
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string program = n > 0 ? std::string(self, size_t(n)) : std::string(argv[0]);
    program = program.substr(0, program.rfind('/') + 1) + "velmorak-gui";
    ::execv(program.c_str(), argv);
    std::fprintf(stderr, "velmorak: %s: %s\n", program.c_str(), std::strerror(errno));
    return 1;
#endif
}
