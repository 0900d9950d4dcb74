#pragma once
// The excluded folders of one scan: the broadest enabled entries of the
// settings' list that lie below the scan root, each once. Each entry
// excludes the first folder the walk tests against it and then leaves the set
// (the walk never enters an excluded folder, so nothing below it is tested
// again); a second walk over the same root needs a fresh Build.
//
// Paths are the file system's bytes and compare case-sensitively. Every key
// ends with "/", so the entry /data excludes /data and everything below it but
// not /database. No lock of its own: a parallel walk serialises its tests.
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

class CExclude {
public:
    virtual ~CExclude() = default;

    // Refills the set for one scan root from the settings' list, whose strings
    // are a state character ("0" disabled, anything else enabled) followed by
    // a folder path. An entry equal to the root itself excludes nothing: the
    // user chose that root to scan.
    void Build(const QStringList& folders, const QString& root);
    // True: enter the folder. False: the folder is excluded, and the entry that
    // excluded it has left the set. path: full path, with or without a final "/".
    bool CheckFolder(std::string_view path);
    bool CheckFolder(const QString& path);

    bool IsEmpty() const { return m_Folders.empty(); }

    // The keys in set order, each ending with "/".
    std::vector<std::string> m_Folders;
};
