#pragma once
// The conditions of one search of the find window and the search itself,
// over the in-memory tree below one folder (never the disk). A file is found
// when its name (or its full path) matches one of the wildcard patterns, its
// chosen time stamp lies in the optional date range and its size in the
// optional size range, all bounds inclusive.
//
//   CFindCondition c;
//   c.m_Folder = folder;
//   c.m_Pattern = QStringLiteral("*.txt; *.log");
//   c.m_CheckToSize = 1;
//   c.m_ToSize = FindSizeFromText(QStringLiteral("10"), 2); // 10 MB
//   std::atomic<bool> cancel{false};
//   std::vector<CItemFile*> found;
//   SearchFolder(*folder, CFindMatcher(c), cancel, found);
//
// No window and no shared state. The search only reads the tree, which must
// not change while it runs (the find window stops it first).
#include "model/PathMatch.h"
#include "platform/OleDateTime.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CItemFile;
class CItemFolder;

// One search, as the criteria dialog hands it to its worker and keeps it for
// the window's condition text.
struct CFindCondition {
    CItemFolder* m_Folder = nullptr; // where the search starts; not owned
    int m_MatchPath = 0;             // 1: the patterns test the full path, not the name
    QString m_Pattern;               // patterns separated by ";"
    int m_DateKind = 0;              // 0 last write, 1 creation, 2 last access
    int m_CheckFromDate = 0;
    int m_CheckToDate = 0;
    COleDateTime m_FromDate; // local, to the second
    COleDateTime m_ToDate;
    int m_CheckFromSize = 0;
    int m_CheckToSize = 0;
    uint64_t m_FromSize = 0; // bytes
    uint64_t m_ToSize = 0;
    // The size texts as typed and the unit names as shown, for the condition text.
    QString m_FromSizeText, m_FromUnitText, m_ToSizeText, m_ToUnitText;
};

// A size bound in bytes: the digits at the start of text (after blanks) times
// 1024 to the power of unit (0 Byte .. 4 TB; any other unit counts bytes).
// Text without digits reads as 0. A number or product beyond 64 bits is the
// largest size there is, so that a huge bound never wraps round to a small
// one.
uint64_t FindSizeFromText(const QString& text, int unit);

// The condition text of the window's status bar: the patterns, then
// " & from～to" for the dates ("%Y/%m/%d %H:%M:%S") and for the sizes (the
// texts as typed with their units), each side only where its bound is in
// force: "*.txt & 2013/12/01 00:00:00～2013/12/31 23:59:59 & 10KB～20MB".
QString FindConditionText(const CFindCondition& condition);

// The tests of one condition, prepared once for every file.
class CFindMatcher {
public:
    explicit CFindMatcher(const CFindCondition& condition);

    bool MatchesPath() const { return m_MatchPath; }
    // Whether the file passes the size and date bounds.
    bool InBounds(const CItemFile& file) const;
    // Whether text (the name, or the full path with MatchesPath) matches a pattern.
    bool MatchesText(std::string_view bytes) const { return m_Patterns.Matches(bytes); }
    // Whether the file passes: its bounds, then its name, or with MatchesPath
    // its folder's path (folded in text[0..prefix), CPathMatcher::MatchesAfter)
    // followed by its name.
    bool MatchesFile(const CItemFile& file, std::u32string& text, size_t prefix) const;

private:
    model::CPathMatcher m_Patterns;
    bool m_MatchPath;
    int m_DateKind;
    // A bound whose date is not valid never excludes a file.
    bool m_FromDateOn = false, m_ToDateOn = false;
    int64_t m_FromSecond = 0, m_ToSecond = 0; // local seconds, as COleDateTime counts them
    bool m_FromSizeOn, m_ToSizeOn;
    uint64_t m_FromSize, m_ToSize;
};

// Appends to found, in depth-first order (a folder's own files in their
// order, then each subfolder's results in turn), the files at or below
// folder that pass matcher. cancel is read after every file and every
// subfolder; once it is set the search returns at once, with false, and
// found ends with files the search met first. afterFile, when given, is
// called after every file tested, in order, on this thread (a hook for the
// tests). A big search runs on all cores. True when it went through to its
// end.
bool SearchFolder(const CItemFolder& folder, const CFindMatcher& matcher, const std::atomic<bool>& cancel,
                  std::vector<CItemFile*>& found,
                  const std::function<void(const CItemFile&)>& afterFile = {});
