#pragma once
// Favourites: named shortcuts to analysed folders and files, kept in named
// groups in favorite.dat in the program data folder. The main window holds one
// group (the current one) and lists it in its お気に入り menu; the favourites
// dialogs load every group, edit them and write them all back.
//
// favorite.dat, little-endian, in the archive encoding (model/ArchiveWriter.h):
//   int32 major, minor, revision   the version of the program that wrote it
//   int32 G                        the number of groups
//   G times: string name, int32 N, then N times four strings: display name,
//            path, folder path, file name (empty for a folder favourite)
// A file holding only the empty group "無名" is 28 bytes.
//
// The file is never kept open: each operation reads or writes it whole.
// Writes go through a temporary file (a failure leaves the old file whole). A
// damaged file is read as far as its groups are whole: the groups before the
// damage are read, the rest is not; a file of which nothing can be read (its
// mode, its owner, damage before the first group) starts on the empty default
// group. A group index that the file does not hold (the settings and
// favorite.dat are separate files) falls back to the first group, so that
// saving never puts one group over another.
//
// A file that was not read whole is never written over: the main window's
// close writes its group only when the user changed it, and a write after a
// change keeps the old file beside the new one, under a name that the caller
// is given so that it can tell the user (nothing of the old file is lost).
//
// Any thread; nothing is shared between objects.
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace model {
class CArchiveReader;
class CArchiveWriter;
} // namespace model

class CFavoriteData {
public:
    CFavoriteData() = default;
    CFavoriteData(const QString& name, const QString& path, const QString& folderPath,
                  const QString& fileName)
        : m_Name(name), m_Path(path), m_FolderPath(folderPath), m_FileName(fileName) {}

    // A file favourite names its file; a folder favourite has no file name.
    bool IsFile() const { return !m_FileName.isEmpty(); }

    QString m_Name;       // display name: menu text, first column of the organiser
    QString m_Path;       // full path of the folder or the file
    QString m_FolderPath; // the folder itself, or the folder that holds the file
    QString m_FileName;   // the file's name; empty for a folder

    bool operator==(const CFavoriteData&) const = default;
};

class CFavorite;
// Groups in file order; whoever builds a list owns its groups.
using CFavoriteGroups = std::vector<std::unique_ptr<CFavorite>>;

class CFavorite {
public:
    CFavorite(); // no favourites, index 0, "無名"
    virtual ~CFavorite();
    CFavorite(const CFavorite& other); // a deep copy
    CFavorite& operator=(const CFavorite& other);

    // No favourites, index 0, "無名".
    void Clear();
    // Appends a new favourite made of the four strings.
    CFavoriteData* AddItem(const QString& name, const QString& path, const QString& folderPath,
                           const QString& fileName);
    // Appends an existing favourite; the group takes it over.
    void AttachItem(std::unique_ptr<CFavoriteData> item);
    // Unlinks and deletes item; one that is not in the group changes nothing.
    void RemoveItem(const CFavoriteData* item);
    // Unlinks item and hands it back; null when it is not in the group.
    std::unique_ptr<CFavoriteData> TakeItem(const CFavoriteData* item);
    // The path of favourite n (from 0); empty when there is none.
    QString GetItemPath(int n) const;
    QString GetName() const { return m_Name; }
    int GetCount() const { return int(m_Items.size()); }
    CFavoriteData* GetItem(int n) const;

    // --- favorite.dat ---
    static QString GetFilePath(); // GetExeFolder() + "favorite.dat"
    // Group n of the file as a new group with index n; the first group when
    // the file holds none at n; the empty default group when it holds none.
    static std::unique_ptr<CFavorite> LoadGroup(int n);
    // Appends every group of the file, in file order, each with its position
    // as index. substitute (when given) takes the place of the group at its
    // index, or goes at the end (its index set to that place) when the file
    // has no group there.
    static void LoadAll(CFavoriteGroups& groups, std::unique_ptr<CFavorite> substitute = nullptr);
    // Writes the whole file from groups, in their order; false when it could
    // not be written (the old file is then as it was). An old file that cannot
    // be read whole is kept beside the new one: keptAs receives its new name
    // (empty when none was kept).
    static bool SaveAll(const CFavoriteGroups& groups, QString* keptAs = nullptr);
    static bool SaveAll(const std::vector<CFavorite*>& groups, QString* keptAs = nullptr);
    // Writes this group into the file at its index, keeping every other group
    // (at the end when the file has no group there); m_Index becomes the place
    // it was written at. Nothing is written when the file holds this group
    // there already (the empty default group where it holds none that could be
    // read), unless there is no file. False when the file could not be
    // written; keptAs as for SaveAll.
    bool Save(QString* keptAs = nullptr);
    // The same name and favourites, in the same order (the index aside).
    bool HoldsTheSame(const CFavorite& other) const;

    // --- Steps on an open archive ---
    // The three version values, unread. False when the archive ends first.
    static bool SkipVersion(model::CArchiveReader& ar);
    // A group record into this group: the name replaced, the favourites
    // appended. False (the group as far as it was read) for a damaged record.
    bool ReadGroup(model::CArchiveReader& ar);
    static bool SkipGroup(model::CArchiveReader& ar);
    // Four strings as a new favourite; null when the archive ends first.
    static std::unique_ptr<CFavoriteData> ReadItem(model::CArchiveReader& ar);
    static bool SkipItem(model::CArchiveReader& ar);
    // The running program's version, as GetFileVersionText gives it.
    static void WriteVersion(model::CArchiveWriter& ar);
    void WriteGroup(model::CArchiveWriter& ar) const;

    std::vector<std::unique_ptr<CFavoriteData>> m_Items; // in display order
    int32_t m_Index = 0;                                 // the group's place in favorite.dat
    QString m_Name;
};

namespace model {
// The groups of a favourites file: every whole group record, in file order,
// each with its position as index. False when the data is damaged (cut short,
// a negative or impossible count): groups then holds the groups before the
// damage.
bool ReadFavoriteGroups(CArchiveReader& ar, CFavoriteGroups& groups);
// A whole favourites file for groups, version included.
void WriteFavoriteGroups(CArchiveWriter& ar, const std::vector<CFavorite*>& groups);
void WriteFavoriteGroups(CArchiveWriter& ar, const CFavoriteGroups& groups);
} // namespace model
