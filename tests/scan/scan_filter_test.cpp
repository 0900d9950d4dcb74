// The scan filter's test of one file: name patterns, date bounds on the
// chosen time, size bounds.
#include "scan/ScanFilter.h"

#include "platform/DirectoryListing.h"

#include <gtest/gtest.h>

namespace {

struct FileCase {
    const char* name;
    COleDateTime lastWrite, creation, lastAccess;
    uint64_t size;
    bool passes;
};

void ExpectCases(const CScanFilter& filter, std::initializer_list<FileCase> cases) {
    const CPreparedFilter prepared(filter);
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform::CFindData fd;
        fd.name = c.name;
        const COleDateTime times[3] = {c.lastWrite, c.creation, c.lastAccess};
        EXPECT_EQ(filter.Matches(fd, times, c.size), c.passes);
        // The walk's split form agrees with the one-call form.
        EXPECT_EQ(prepared.MatchesName(fd.name) && prepared.MatchesBounds(times, c.size), c.passes);
    }
}

const COleDateTime kDay(2013, 12, 31, 0, 0, 0);
const COleDateTime kMorning(2013, 12, 31, 10, 0, 0);
const COleDateTime kOld(1850, 6, 1, 12, 0, 0);
const COleDateTime kInvalid(0.0, COleDateTime::invalid);
const COleDateTime kNull = COleDateTime::Null();

} // namespace

TEST(ScanFilter, Names) {
    CScanFilter f;
    ExpectCases(f, {{"anything", kDay, kDay, kDay, 0, true}}); // empty pattern, no bounds
    f.m_Pattern = QStringLiteral("*.txt;*.log");
    ExpectCases(f, {{"a.TXT", kDay, kDay, kDay, 1, true},
                    {"b.log", kDay, kDay, kDay, 1, true},
                    {"c.doc", kDay, kDay, kDay, 1, false},
                    {"txt", kDay, kDay, kDay, 1, false}});
    f.m_Pattern = QStringLiteral("  ;  ");
    ExpectCases(f, {{"blank patterns pass every name", kDay, kDay, kDay, 1, true}});
}

TEST(ScanFilter, DateBounds) {
    CScanFilter f;
    f.m_Flags = SCANFILTER_DATE_TO;
    f.m_DateTo = kDay;
    // The bound's time of day counts: 10:00 that day is later than 00:00.
    ExpectCases(f, {{"morning", kMorning, kOld, kOld, 0, false},
                    {"midnight", kDay, kOld, kOld, 0, true},
                    {"before 1899", kOld, kMorning, kMorning, 0, true},
                    {"invalid time", kInvalid, kMorning, kMorning, 0, true},
                    {"null time", kNull, kMorning, kMorning, 0, true}});
    f.m_DateKind = 1; // creation
    ExpectCases(f, {{"creation later", kOld, kMorning, kOld, 0, false},
                    {"creation earlier", kMorning, kOld, kMorning, 0, true}});
    f.m_DateKind = 7; // no such time: the bounds impose nothing
    ExpectCases(f, {{"unknown kind", kMorning, kMorning, kMorning, 0, true}});

    f = CScanFilter{};
    f.m_Flags = SCANFILTER_DATE_FROM | SCANFILTER_DATE_TO;
    f.m_DateFrom = COleDateTime(1850, 1, 1, 0, 0, 0);
    f.m_DateTo = COleDateTime(1850, 12, 31, 0, 0, 0);
    // Dates before 1899-12-30 are ordered by their instant, not their raw value.
    ExpectCases(
        f, {{"in 1850", kOld, kOld, kOld, 0, true},
            {"1849", COleDateTime(1849, 12, 31, 23, 0, 0), kOld, kOld, 0, false},
            {"2013", kDay, kOld, kOld, 0, false},
            {"same day, earlier hour than from", COleDateTime(1850, 1, 1, 0, 0, 0), kOld, kOld, 0, true}});
    // A bound that is not valid imposes nothing; a cleared bit neither.
    f.m_DateFrom = kInvalid;
    ExpectCases(
        f, {{"1849 against an invalid from", COleDateTime(1849, 12, 31, 23, 0, 0), kOld, kOld, 0, true}});
    f.m_Flags = SCANFILTER_DATE_TO;
    f.m_DateFrom = kDay;
    ExpectCases(f, {{"from bit clear", kOld, kOld, kOld, 0, true}});
}

TEST(ScanFilter, SizeBounds) {
    CScanFilter f;
    f.m_Flags = SCANFILTER_SIZE_MIN;
    f.m_SizeMin = 1024;
    ExpectCases(f, {{"exactly", kDay, kDay, kDay, 1024, true}, {"one less", kDay, kDay, kDay, 1023, false}});
    f.m_Flags = SCANFILTER_SIZE_MIN | SCANFILTER_SIZE_MAX;
    f.m_SizeMax = 4096;
    ExpectCases(f, {{"top", kDay, kDay, kDay, 4096, true},
                    {"above", kDay, kDay, kDay, 4097, false},
                    {"huge", kDay, kDay, kDay, UINT64_MAX, false}});
    f.m_Flags = SCANFILTER_SIZE_MAX;
    f.m_SizeMax = UINT64_MAX;
    ExpectCases(f, {{"max bound", kDay, kDay, kDay, UINT64_MAX, true}});
    // All steps together: the name fails first.
    f.m_Pattern = QStringLiteral("*.iso");
    ExpectCases(f, {{"a.txt", kDay, kDay, kDay, 1, false}, {"b.ISO", kDay, kDay, kDay, 1, true}});
}
