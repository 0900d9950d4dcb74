#pragma once
// The table of every settings key: one row per key (a numbered list is a row
// for its count key plus one row per item family), in the order the file is
// written. A row names its section and key and carries three functions made
// from one template bound to one CIniData member: its default, its reader and
// its writer. SetDefaults, the reader and the writer only walk the rows, so a
// member cannot be read under one name and written under another, or be
// forgotten by the defaults.
//
// The rows are declared by the IniKeys*.cpp files, one per group of sections,
// with the builder CIniTable below; this header is internal to the settings.
#include "Format.h"
#include "IniData.h"
#include "IniFile.h"

#include <QStringList>
#include <algorithm>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

// The sections in the order of the file.
enum class IniSection : int {
    Information,
    Window,
    ToolBar,
    Common,
    Bar,
    Favorite,
    List,
    Tree,
    SelectDriveDlg,
    ExtInfo,
    PeriodInfo,
    RnkInfo,
    DirRnkInfo,
    DirEmptyInfo,
    FindInfo,
    Capacity,
    CompFindInfo,
    AnalyOpenDlg,
    CompOpenDlg,
    CompareOpenDlg,
    BookListDlg,
    FavoriteDlg,
    Save,
    Option1,
    Option2,
    Option3,
    Option3T,
    Tool,
    ToolFolder,
    Find,
    CompFind,
    Filter,
    Exclude,
    Confirm,
    Summary,
    VersionUpDlg,
};
constexpr int kIniSectionCount = int(IniSection::VersionUpDlg) + 1;
static_assert(kIniSectionCount <= 64, "a CIniSections bit for every section");
// "Information", ..., "Option3-T", ..., "VersionUpDlg".
QStringView IniSectionName(IniSection section);

// What the reader knows of the file it reads.
struct CIniReadContext {
    // No count from the file sizes a list beyond this: every item needs a line.
    int maxItems = 0;
};

struct CIniKey {
    IniSection section = IniSection::Information;
    QString name;          // the key; for a numbered item row the text before its number
    bool numbered = false; // name + a decimal number from 1 without leading zeros
    int index = 0;         // the element of a fixed family (column id, array index, set entry)
    int count = 0;         // the size of that family
    int defInt = 0;
    QString defText;
    const QStringList* titles = nullptr; // default titles of an export set
    QStringList itemNames;               // item prefixes of a list's count row

    void (*construct)(CIniData&, const CIniKey&) = nullptr; // sizes a fixed array at construction
    void (*reset)(CIniData&, const CIniKey&) = nullptr;
    // number: the item number of a numbered row, else 0.
    void (*read)(CIniData&, const CIniKey&, QStringView value, int number, const CIniReadContext&) = nullptr;
    void (*write)(const CIniData&, const CIniKey&, CIniTextWriter&) = nullptr;
};

// The walks over the table (built once, on first use; safe on any thread).
// sections: bit i for IniSection i (CIniSections).
void ConstructIniKeys(CIniData& ini);
void ResetIniKeys(CIniData& ini, CIniSections sections = kAllIniSections);
// The section of a name as the file writes it; -1 for a section the program does not have.
int FindIniSection(QStringView name);
// Applies one entry of section (FindIniSection; -1 drops the entry).
void ReadIniEntry(CIniData& ini, int section, QStringView key, QStringView value,
                  const CIniReadContext& context);
void WriteIniKeys(const CIniData& ini, CIniTextWriter& writer, CIniSections sections = kAllIniSections);

// The row tables, one function per group of sections.
void AddMainWindowKeys(std::vector<CIniKey>& rows); // Information .. Tree
void AddWindowKeys(std::vector<CIniKey>& rows);     // SelectDriveDlg .. FavoriteDlg, VersionUpDlg
void AddOptionKeys(std::vector<CIniKey>& rows);     // Save, Option1, Option2, Confirm
void AddExportKeys(std::vector<CIniKey>& rows);     // Option3, Option3-T
void AddListKeys(std::vector<CIniKey>& rows);       // Tool .. Exclude, Summary

// Entry i of an export set: id i, enabled, the i-th title.
void ResetExportSet(std::vector<CExportData>& set, const QStringList& titles);

// --- The kinds of rows: one struct of three functions each ---

namespace ini_kind {

template <auto M> struct Int { // int CIniData::*
    static void Reset(CIniData& d, const CIniKey& k) { d.*M = k.defInt; }
    static void Read(CIniData& d, const CIniKey&, QStringView v, int, const CIniReadContext&) {
        d.*M = ReadDecimalInt(v);
    }
    static void Write(const CIniData& d, const CIniKey& k, CIniTextWriter& w) { w.Entry(k.name, d.*M); }
};

template <auto M> struct IntElement { // std::array<int, N> CIniData::*
    static void Reset(CIniData& d, const CIniKey& k) { (d.*M)[size_t(k.index)] = k.defInt; }
    static void Read(CIniData& d, const CIniKey& k, QStringView v, int, const CIniReadContext&) {
        (d.*M)[size_t(k.index)] = ReadDecimalInt(v);
    }
    static void Write(const CIniData& d, const CIniKey& k, CIniTextWriter& w) {
        w.Entry(k.name, (d.*M)[size_t(k.index)]);
    }
};

template <auto M> struct Text { // QString CIniData::*
    static void Reset(CIniData& d, const CIniKey& k) { d.*M = k.defText; }
    static void Read(CIniData& d, const CIniKey&, QStringView v, int, const CIniReadContext&) {
        d.*M = v.toString();
    }
    static void Write(const CIniData& d, const CIniKey& k, CIniTextWriter& w) { w.Entry(k.name, d.*M); }
};

// One column of a CColumnInfo; the default is "width,id,1".
template <auto M> struct Column {
    static void Reset(CIniData& d, const CIniKey& k) {
        CColumnInfo& info = d.*M;
        if (info.m_Count != k.count)
            info.SetCount(k.count);
        info.Parse(k.index, QStringLiteral("%1,%2,1").arg(k.defInt).arg(k.index));
    }
    static void Read(CIniData& d, const CIniKey& k, QStringView v, int, const CIniReadContext&) {
        (d.*M).Parse(k.index, v);
    }
    static void Write(const CIniData& d, const CIniKey& k, CIniTextWriter& w) {
        w.Entry(k.name, (d.*M).Format(k.index));
    }
};

// A window placement: a flag and a blob of exactly kPlacementSize bytes.
template <auto Flag, auto Bytes> struct Placement {
    static void Reset(CIniData& d, const CIniKey&) {
        d.*Flag = false;
        d.*Bytes = QByteArray();
    }
    static void Read(CIniData& d, const CIniKey&, QStringView v, int, const CIniReadContext&) {
        // A value that does not decode to one placement is as if the line were missing.
        const std::optional<QByteArray> bytes = DecodeBase64(v);
        if (!bytes || bytes->size() != kPlacementSize)
            return;
        d.*Bytes = *bytes;
        d.*Flag = true;
    }
    static void Write(const CIniData& d, const CIniKey& k, CIniTextWriter& w) {
        if (d.*Flag && (d.*Bytes).size() == kPlacementSize)
            w.Entry(k.name, EncodeBase64(d.*Bytes));
    }
};

// A toolbar layout's two rows: the count row writes the count line, the data
// row the Base64 of count records; both only while a layout is held, and a
// held layout always has exactly count records.
template <auto Data, auto Count> struct ToolbarCount {
    static void Reset(CIniData& d, const CIniKey&) {
        d.*Count = 0;
        (d.*Data).reset();
    }
    static void Read(CIniData& d, const CIniKey&, QStringView v, int, const CIniReadContext&) {
        d.*Count = ReadDecimalInt(v);
        // A count that no longer matches the records read before it would make
        // readers run past them: drop the layout.
        if (d.*Data && (d.*Data)->size() != qint64(d.*Count) * kToolbarRecordSize)
            (d.*Data).reset();
    }
    static void Write(const CIniData& d, const CIniKey& k, CIniTextWriter& w) {
        if (!(d.*Data))
            return;
        if (d.*Count < 1)
            w.Entry(k.name, 0);
        else if ((d.*Data)->size() == qint64(d.*Count) * kToolbarRecordSize)
            w.Entry(k.name, d.*Count);
    }
};
template <auto Data, auto Count> struct ToolbarData {
    static void Reset(CIniData&, const CIniKey&) {} // the count row resets both
    static void Read(CIniData& d, const CIniKey&, QStringView v, int, const CIniReadContext&) {
        (d.*Data).reset();
        if (d.*Count == 0)
            return; // no count before it: no layout
        const std::optional<QByteArray> bytes = DecodeBase64(v);
        if (bytes && bytes->size() == qint64(d.*Count) * kToolbarRecordSize)
            d.*Data = *bytes;
    }
    static void Write(const CIniData& d, const CIniKey& k, CIniTextWriter& w) {
        if (d.*Data && d.*Count >= 1 && (d.*Data)->size() == qint64(d.*Count) * kToolbarRecordSize)
            w.Entry(k.name, EncodeBase64(*(d.*Data)));
    }
};

// Entry index of an export column set (std::vector<CExportData> CIniData::*,
// sized by the constructor). A line that does not parse restores the set.
template <auto M> struct ExportColumn {
    static void Construct(CIniData& d, const CIniKey& k) {
        if ((d.*M).size() != size_t(k.count))
            (d.*M).resize(size_t(k.count));
    }
    static void Reset(CIniData& d, const CIniKey& k) {
        Construct(d, k);
        std::vector<CExportData>& set = d.*M;
        if (size_t(k.index) < set.size()) {
            set[size_t(k.index)].m_Id = k.index;
            set[size_t(k.index)].m_Enable = 1;
            set[size_t(k.index)].m_Title = k.titles->value(k.index);
        }
    }
    static void Read(CIniData& d, const CIniKey& k, QStringView v, int, const CIniReadContext&) {
        std::vector<CExportData>& set = d.*M;
        if (size_t(k.index) < set.size() && !set[size_t(k.index)].Parse(v))
            ResetExportSet(set, *k.titles);
    }
    static void Write(const CIniData& d, const CIniKey& k, CIniTextWriter& w) {
        const std::vector<CExportData>& set = d.*M;
        if (size_t(k.index) < set.size())
            w.Entry(k.name, set[size_t(k.index)].Format());
    }
};

// A list of texts: a count row ("Count", "FolderCount") and one numbered item
// row per array (Tool keeps three arrays of one size). The count row clears
// the arrays for the defaults, resizes them on a count other than 0, and
// writes the count and then, item by item, every array's entry.
template <auto... Arrays> struct TextList {
    static constexpr QStringList CIniData::*kArrays[] = {Arrays...};

    static void Reset(CIniData& d, const CIniKey&) { (..., (d.*Arrays).clear()); }
    static void ReadCount(CIniData& d, const CIniKey&, QStringView v, int, const CIniReadContext& c) {
        const int n = ReadDecimalInt(v);
        if (n <= 0)
            return; // 0 is ignored; so is a negative count, which could size nothing
        const int size = std::min(n, c.maxItems);
        (..., (d.*Arrays).resize(size));
    }
    static void ReadItem(CIniData& d, const CIniKey& k, QStringView v, int number, const CIniReadContext&) {
        QStringList& list = d.*kArrays[k.index];
        if (number >= 1 && number <= list.size())
            list[number - 1] = v.toString();
    }
    static void Write(const CIniData& d, const CIniKey& k, CIniTextWriter& w) {
        const int n = int((d.*kArrays[0]).size());
        w.Entry(k.name, n);
        for (int i = 0; i < n; ++i) {
            const QString number = QString::number(i + 1);
            for (size_t a = 0; a < std::size(kArrays); ++a)
                w.Entry(QString(k.itemNames[qsizetype(a)] + number), (d.*kArrays[a]).value(i));
        }
    }
    static void WriteNothing(const CIniData&, const CIniKey&, CIniTextWriter&) {}
};

} // namespace ini_kind

// Builds the rows of one section in the order they are written.
class CIniTable {
public:
    CIniTable(std::vector<CIniKey>& rows, IniSection section) : m_Rows(rows), m_Section(section) {}

    template <auto M> void Int(QStringView name, int def) {
        CIniKey& k = Add(name, &ini_kind::Int<M>::Reset, &ini_kind::Int<M>::Read, &ini_kind::Int<M>::Write);
        k.defInt = def;
    }
    template <auto M> void Text(QStringView name, QStringView def = {}) {
        CIniKey& k =
            Add(name, &ini_kind::Text<M>::Reset, &ini_kind::Text<M>::Read, &ini_kind::Text<M>::Write);
        k.defText = def.toString();
    }
    // One element of a fixed int array, named prefix + (index + 1).
    template <auto M> void IntElement(QStringView prefix, int index, int def) {
        using K = ini_kind::IntElement<M>;
        using Array = std::remove_cvref_t<decltype(std::declval<CIniData&>().*M)>;
        if (index < 0 || size_t(index) >= std::tuple_size_v<Array>)
            qFatal("settings table: %s%d is beyond its array", qPrintable(prefix.toString()), index + 1);
        CIniKey& k = Add(Numbered(prefix, index + 1), &K::Reset, &K::Read, &K::Write);
        k.index = index;
        k.defInt = def;
    }
    // A whole fixed int array, prefix1 .. prefixN, with one default each.
    template <auto M> void IntArray(QStringView prefix, std::initializer_list<int> defs) {
        int i = 0;
        for (int def : defs)
            IntElement<M>(prefix, i++, def);
    }
    // Column ids 0 .. widths.size()-1 of a layout, prefix1 onward, all shown,
    // in id order, with the given default widths.
    template <auto M> void Columns(QStringView prefix, std::span<const int> widths) {
        using K = ini_kind::Column<M>;
        for (int id = 0; id < int(widths.size()); ++id) {
            CIniKey& k = Add(Numbered(prefix, id + 1), &K::Reset, &K::Read, &K::Write);
            k.index = id;
            k.count = int(widths.size());
            k.defInt = widths[size_t(id)];
        }
    }
    template <auto Flag, auto Bytes> void Placement(QStringView name) {
        using K = ini_kind::Placement<Flag, Bytes>;
        Add(name, &K::Reset, &K::Read, &K::Write);
    }
    // prefix + "Count" and prefix + "Data".
    template <auto Data, auto Count> void Toolbar(QStringView prefix) {
        using C = ini_kind::ToolbarCount<Data, Count>;
        using D = ini_kind::ToolbarData<Data, Count>;
        const QString p = prefix.toString();
        Add(p + QStringLiteral("Count"), &C::Reset, &C::Read, &C::Write);
        Add(p + QStringLiteral("Data"), &D::Reset, &D::Read, &D::Write);
    }
    // Entries prefix0 .. prefixN-1 of an export set with N = titles.size().
    template <auto M> void ExportSet(QStringView prefix, const QStringList& titles) {
        using K = ini_kind::ExportColumn<M>;
        for (int i = 0; i < titles.size(); ++i) {
            CIniKey& k = Add(Numbered(prefix, i), &K::Reset, &K::Read, &K::Write);
            k.construct = &K::Construct;
            k.index = i;
            k.count = int(titles.size());
            k.titles = &titles;
        }
    }
    // A text list: the count key, then per item one key per array.
    template <auto... Arrays> void TextList(QStringView countKey, std::initializer_list<QStringView> items) {
        using K = ini_kind::TextList<Arrays...>;
        CIniKey& count = Add(countKey, &K::Reset, &K::ReadCount, &K::Write);
        for (QStringView item : items)
            count.itemNames << item.toString();
        const QStringList names = count.itemNames; // count may move as rows are added
        for (int a = 0; a < names.size(); ++a) {
            CIniKey& k = Add(names[a], nullptr, &K::ReadItem, nullptr);
            k.numbered = true;
            k.index = a;
        }
    }
    // A row with its own functions (the few keys of a kind of their own).
    CIniKey& Add(QStringView name, decltype(CIniKey::reset) reset, decltype(CIniKey::read) read,
                 decltype(CIniKey::write) write);

private:
    static QString Numbered(QStringView prefix, int n) { return prefix.toString() + QString::number(n); }

    std::vector<CIniKey>& m_Rows;
    IniSection m_Section;
};
