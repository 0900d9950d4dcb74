/*
 * Groups a folder's files by the day, month or year of a time stamp, and picks out the files of
 * one such group. Both passes turn each stamp into a number and look it up in CByPeriod, which
 * builds the text key and the caller's value just when a number is new to it. GroupByPeriod keeps
 * a row pointer there, CollectPeriodFiles a yes or no for the wanted key.
 */
#include "analysis/PeriodGrouping.h"

#include "model/PackedTimes.h"
#include "model/TreeQueries.h"

#include <unordered_map>

namespace {

bool IsUnit(int unit) {
    return unit >= PERIODUNIT_DAY && unit <= PERIODUNIT_YEAR;
}

// The period of a stamp as a number: the date's fields for a date that can
// be shown, and two numbers below every date for the two texts without one.
constexpr int64_t kNoStamp = -1;  // "(日付なし)"
constexpr int64_t kBadStamp = -2; // "Invalid DateTime"

int64_t PeriodNumber(const CItemFile& file, int unit, int timeKind) {
    if (timeKind < model::TIMEKIND_LAST_WRITE || timeKind > model::TIMEKIND_LAST_ACCESS)
        return kNoStamp;
    const COleDateTime t = file.GetTime(timeKind);
    if (t.m_status == COleDateTime::null)
        return kNoStamp;
    int y, m, d, h, mi, s;
    if (t.m_status != COleDateTime::valid || !t.GetCivil(y, m, d, h, mi, s))
        return kBadStamp;
    switch (unit) {
    case PERIODUNIT_DAY:
        // 24 December 2013 becomes 20131224 here and 201312 in the month case; one map serves a
        // single unit, so the forms never mix.
        return int64_t(y) * 10000 + m * 100 + d;
    case PERIODUNIT_MONTH:
        return int64_t(y) * 100 + m;
    default:
        return y;
    }
}

// Per number, what it stands for, made once from the first file met with it.
template <class Value> class CByPeriod {
public:
    CByPeriod(int unit, int timeKind) : m_Unit(unit), m_TimeKind(timeKind) {}
    template <class Make> Value& Get(const CItemFile& file, Make&& make) {
        const int64_t number = PeriodNumber(file, m_Unit, m_TimeKind);
        // A run of files with the same period skips the hash lookup. The null test covers the
        // first call, when m_LastNumber is 0 without standing for a period.
        if (m_Last && number == m_LastNumber)
            return *m_Last;
        auto it = m_Map.find(number);
        if (it == m_Map.end())
            it = m_Map.emplace(number, make(GetPeriodKey(file, m_Unit, m_TimeKind))).first;
        // Elements of an unordered_map keep their addresses through a rehash, so this pointer
        // stays valid as later periods are added.
        m_Last = &it->second;
        m_LastNumber = number;
        return *m_Last;
    }

private:
    const int m_Unit, m_TimeKind;
    std::unordered_map<int64_t, Value> m_Map;
    Value* m_Last = nullptr;
    int64_t m_LastNumber = 0;
};

} // namespace

QString GetPeriodKey(const CItemFile& file, int unit, int timeKind) {
    QString key;
    switch (unit) {
    case PERIODUNIT_DAY:
        key = GetDayText(file, timeKind);
        break;
    case PERIODUNIT_MONTH:
        key = GetMonthText(file, timeKind);
        break;
    case PERIODUNIT_YEAR:
        key = GetYearText(file, timeKind);
        break;
    default:
        return {};
    }
    // A date never formats to an empty text: the stamp is missing.
    return key.isEmpty() ? QString::fromUtf16(kNoDatePeriod) : key;
}

CPeriodGrouping GroupByPeriod(const CItemFolder& folder, bool subDir, int unit, int timeKind) {
    CPeriodGrouping out;
    if (!IsUnit(unit))
        return out;
    CByPeriod<CItemPeriod*> rows(unit, timeKind);
    VisitSubtreeFiles(folder, subDir, [&](CItemFile* file) {
        CItemPeriod* row = rows.Get(*file, [&](const QString& key) {
            // The vector owns the rows and the map holds raw pointers to them; these survive the
            // vector's growth because each row is its own heap object.
            out.m_Rows.push_back(std::make_unique<CItemPeriod>(key));
            return out.m_Rows.back().get();
        });
        row->Add(*file);
        out.m_TotalSize += file->m_Size;
        return true;
    });
    return out;
}

CFileSelection CollectPeriodFiles(const CItemFolder& folder, bool subDir, int unit, int timeKind,
                                  const QString& key) {
    CFileSelection out;
    if (!IsUnit(unit))
        return out;
    CByPeriod<bool> matches(unit, timeKind);
    VisitSubtreeFiles(folder, subDir, [&](CItemFile* file) {
        // The texts are compared once per distinct period; later files of that period reuse the
        // stored bool.
        if (matches.Get(*file, [&](const QString& text) { return text == key; })) {
            out.m_Files.push_back(file);
            out.m_TotalSize += file->m_Size;
        }
        return true;
    });
    return out;
}
