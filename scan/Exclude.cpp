#include "scan/Exclude.h"

#include "platform/NameBytes.h"

namespace {

// The folder with exactly one "/" at its end ("/" stays "/").
std::string KeyOf(std::string_view path) {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    std::string key(path);
    if (key.empty() || key.back() != '/')
        key += '/';
    return key;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Whether the key of path (path with a "/" appended unless it ends with one)
// begins with key, without building it: the walk tests every subfolder.
bool PathHasKey(std::string_view path, std::string_view key) {
    if (!path.empty() && path.back() == '/')
        return StartsWith(path, key);
    if (key.size() == path.size() + 1)
        return key.compare(0, path.size(), path) == 0;
    return StartsWith(path, key);
}

} // namespace

void CExclude::Build(const QStringList& folders, const QString& root) {
    m_Folders.clear();
    const std::string rootKey = KeyOf(platform::QStringToName(root));
    for (const QString& item : folders) {
        if (item.isEmpty() || item.front() == QLatin1Char('0'))
            continue;
        const std::string folder = platform::QStringToName(item.mid(1));
        if (folder.empty())
            continue;
        std::string key = KeyOf(folder);
        if (key == rootKey || !StartsWith(key, rootKey))
            continue;
        bool dropped = false;
        for (size_t i = m_Folders.size(); i-- > 0;) {
            if (StartsWith(m_Folders[i], key)) {
                m_Folders.erase(m_Folders.begin() + std::ptrdiff_t(i)); // the same folder, or one below
            } else if (StartsWith(key, m_Folders[i])) {
                dropped = true; // below a folder already excluded
                break;
            }
        }
        if (!dropped)
            m_Folders.push_back(std::move(key));
    }
}

bool CExclude::CheckFolder(std::string_view path) {
    for (size_t i = 0; i < m_Folders.size(); ++i) {
        if (PathHasKey(path, m_Folders[i])) {
            m_Folders.erase(m_Folders.begin() + std::ptrdiff_t(i));
            return false;
        }
    }
    return true;
}

bool CExclude::CheckFolder(const QString& path) {
    return CheckFolder(std::string_view(platform::QStringToName(path)));
}
