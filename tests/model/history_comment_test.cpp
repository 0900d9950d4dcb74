// Editing the comment of a saved analysis: the file is rewritten whole or not
// at all, and the catalogue entry then says what the file holds.
#include "ResultFixtures.h"
#include "model/HistoryFile.h"
#include "model/ResultFile.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <memory>
#include <unistd.h>

using namespace fixtures;

namespace {

// Everything in folder, hidden temporary files too.
QStringList FolderEntries(const std::string& folder) {
    return QDir(QString::fromStdString(folder))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

struct SavedResult {
    std::string folder;
    QString path;
    CAnalyOpenData entry;
};

SavedResult SaveInto(const TempDir& tmp, const CItemRoot& tree, const QString& comment) {
    SavedResult r;
    r.folder = tmp / "history";
    tmp.mkdir("history");
    const QString name =
        model::SaveResultToFolder(tree, comment, QString::fromStdString(r.folder), 1'388'720'096);
    r.path = QString::fromStdString(r.folder) + QLatin1Char('/') + name + QStringLiteral(".dat");
    EXPECT_TRUE(model::ReadAnalyOpenData(r.path, r.entry));
    return r;
}

} // namespace

TEST(ResultComment, RewriteKeepsTheAnalysisAndUpdatesTheEntry) {
    TempDir tmp;
    std::unique_ptr<CItemRoot> tree(MakeTree(2, 3, 4));
    SavedResult saved = SaveInto(tmp, *tree, QStringLiteral("古いコメント"));
    ASSERT_EQ(saved.entry.m_Comment, QStringLiteral("古いコメント"));

    // Also an empty comment and one with line breaks and odd characters.
    for (const QString& comment : {QStringLiteral("新しい\r\nコメント 😀"), QString(), QStringLiteral("x")}) {
        SCOPED_TRACE(comment.toStdString());
        ASSERT_TRUE(model::RewriteResultComment(saved.entry, comment));
        EXPECT_EQ(saved.entry.m_Comment, comment);
        EXPECT_EQ(saved.entry.m_FilePath, saved.path);
        EXPECT_EQ(saved.entry.m_Path, QStringLiteral("/data/分析"));
        EXPECT_EQ(saved.entry.m_FileCount, tree->m_RootFolder->m_FileCount.load());
        EXPECT_EQ(saved.entry.m_Size, tree->m_RootFolder->m_Size.load());
        EXPECT_EQ(saved.entry.m_Time, COleDateTime(2014, 1, 3, 12, 34, 56));
        std::unique_ptr<CItemRoot> back(CItemRoot::Load(saved.path));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->m_DiskTotal, tree->m_DiskTotal);
        EXPECT_EQ(back->m_DiskUsed, tree->m_DiskUsed);
        ExpectSameTree(tree->m_RootFolder, back->m_RootFolder);
        EXPECT_EQ(FolderEntries(saved.folder), QStringList{QStringLiteral("20140103123456.dat")});
    }
}

TEST(ResultComment, AFailedRewriteLeavesTheFileAndShowsWhatItHolds) {
    TempDir tmp;
    std::unique_ptr<CItemRoot> tree(MakeTree(3, 2, 20));
    SavedResult saved = SaveInto(tmp, *tree, QStringLiteral("元"));
    const std::string file = saved.path.toStdString();
    const std::string before = ReadAll(file);
    ASSERT_GT(before.size(), 2000u);

    // The disk takes no more than a part of the new file.
    {
        const FileSizeLimit limit(2000);
        EXPECT_FALSE(model::RewriteResultComment(saved.entry, QStringLiteral("新")));
    }
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_EQ(saved.entry.m_Comment, QStringLiteral("元"));
    EXPECT_EQ(FolderEntries(saved.folder), QStringList{QStringLiteral("20140103123456.dat")});

    // A file whose tree is cut short cannot be read whole: nothing is written.
    WriteAll(file, before.substr(0, before.size() / 2));
    EXPECT_FALSE(model::RewriteResultComment(saved.entry, QStringLiteral("新")));
    EXPECT_EQ(ReadAll(file), before.substr(0, before.size() / 2));
    EXPECT_EQ(saved.entry.m_Comment, QStringLiteral("元"));

    // Replaced meanwhile by another result: the entry takes that file's comment.
    std::unique_ptr<CItemRoot> other(MakeTree(1, 1, 1));
    ASSERT_TRUE(other->SaveAs(QStringLiteral("別の保存"), saved.path));
    saved.entry.m_Comment = QStringLiteral("画面の古い値");
    {
        const FileSizeLimit limit(100);
        EXPECT_FALSE(model::RewriteResultComment(saved.entry, QStringLiteral("新")));
    }
    EXPECT_EQ(saved.entry.m_Comment, QStringLiteral("別の保存"));
    EXPECT_EQ(saved.entry.m_FileCount, other->m_RootFolder->m_FileCount.load());

    // Gone: false, and the entry as it was.
    ASSERT_EQ(::unlink(file.c_str()), 0);
    EXPECT_FALSE(model::RewriteResultComment(saved.entry, QStringLiteral("新")));
    EXPECT_EQ(saved.entry.m_Comment, QStringLiteral("別の保存"));
    EXPECT_TRUE(FolderEntries(saved.folder).empty());
}
