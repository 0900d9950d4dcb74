#pragma once
// A program for tests that start other programs: a small script that writes
// its working folder and each of its arguments, as bytes, NUL after each, to
// the file named by $VELMORAK_ARGV_DUMP (renamed there once complete), so a
// test can compare exactly what a started program received.
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace argvdump {

constexpr const char* kEnv = "VELMORAK_ARGV_DUMP";

// Writes the script into folder (bytes) as "dump-argv"; its path, or "" on failure.
inline std::string WriteScript(const std::string& folder) {
    const std::string path = folder + "/dump-argv";
    std::ofstream out(path, std::ios::binary);
    out << "#!/bin/sh\n"
           "printf '%s\\0' \"$(pwd -P)\" \"$@\" > \"$VELMORAK_ARGV_DUMP.part\" &&\n"
           "  mv \"$VELMORAK_ARGV_DUMP.part\" \"$VELMORAK_ARGV_DUMP\"\n";
    out.close();
    if (!out || ::chmod(path.c_str(), 0755) != 0)
        return {};
    return path;
}

// The working folder, then the arguments, once the file is there; empty when
// it did not come within timeout.
inline std::vector<std::string> WaitFor(const std::string& file,
                                        std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::ifstream in(file, std::ios::binary);
        if (in) {
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::vector<std::string> parts;
            size_t start = 0;
            for (size_t nul; (nul = bytes.find('\0', start)) != std::string::npos; start = nul + 1)
                parts.push_back(bytes.substr(start, nul - start));
            return parts;
        }
        if (std::chrono::steady_clock::now() > deadline)
            return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace argvdump
