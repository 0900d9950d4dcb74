#pragma once
// A temporary folder for one test, removed with everything in it (also
// read-only subfolders and names that are not valid UTF-8) when it goes away.
#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_Path; }
    // path() + "/" + relative
    std::string operator/(const std::string& relative) const { return m_Path + "/" + relative; }

    // Helpers that fail the current test (ADD_FAILURE) when the call fails.
    void mkdir(const std::string& relative) const;                             // with parents
    void write(const std::string& relative, const std::string& content) const; // creates parents
    void symlink(const std::string& target, const std::string& relative) const;

private:
    std::string m_Path;
};
