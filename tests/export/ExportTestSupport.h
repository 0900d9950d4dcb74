#pragma once
// Helpers of the export tests and of the unattended-run tests that read what
// an export wrote: whole files (ReadAll, HexOf of the result-file fixtures)
// and the names in a folder.
#include "model/ResultFixtures.h"

#include <algorithm>
#include <dirent.h>
#include <string>
#include <vector>

namespace exporttest {

using fixtures::HexOf;
using fixtures::ReadAll;

// The names in folder, sorted, without "." and "..", and without hidden
// names (the temporary files of a write in progress start with ".") unless
// hidden is set.
inline std::vector<std::string> Names(const std::string& folder, bool hidden = false) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != ".." && (hidden || name[0] != '.'))
                names.push_back(name);
        }
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace exporttest
