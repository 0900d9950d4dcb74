// Comparison files come from disk and may be damaged or hostile: loading any
// bytes must end in a comparison or a clean null, never a crash, a huge
// allocation or a deep recursion. What loads must give its values without
// undefined behaviour, and save and load again to the same bytes.
#include "compare/CompHistoryFile.h"
#include "compare/CompareFile.h"
#include "compare/CompareItemFile.h"
#include "compare/CompareItemFolder.h"
#include "compare/CompareItemRoot.h"
#include "compare/CompareSort.h"
#include "model/ArchiveReader.h"
#include "model/ArchiveWriter.h"
#include "model/Units.h"

#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string Save(const CCompareItemRoot& root) {
    model::CArchiveWriter ar;
    if (!compare::WriteComparison(ar, root, QStringLiteral("fuzz")))
        std::abort(); // a loaded comparison always has a top pair of two sides
    return std::string(ar.Data());
}

// Every value the views ask of the pairs, and a sort of each list.
void Exercise(CCompareItemFolder* top) {
    std::vector<CCompareItemFolder*> pending{top};
    size_t visited = 0;
    while (!pending.empty() && visited < 2000) {
        CCompareItemFolder* pair = pending.back();
        pending.pop_back();
        ++visited;
        for (int basis = PERDISP_DRIVE_CAPACITY; basis <= PERDISP_FOLDER_SIZE; ++basis) {
            pair->GetPercentDiffText(basis);
            pair->GetFilesPercentDiffText(basis);
            pair->GetPercentTextMax(basis);
        }
        pair->GetSizeDiffText(SIZEDISP_AUTO, 1);
        pair->GetAllFolderCountDiffText(0);
        pair->GetLastWriteTimeDiffText();
        pair->GetCreationTimeDiffText();
        for (CCompareItemFile* file : pair->m_Files) {
            file->GetPercentDiffText(PERDISP_FOLDER_SIZE);
            file->GetSizeDiffUnitText(SIZEDISP_KB, 1);
            file->GetLastAccessTimeDiffText();
            file->GetAttributeDiffText();
        }
        std::vector<CCompareItemFolder*> folders(pair->m_Folders.begin(), pair->m_Folders.end());
        std::vector<CCompareItemFile*> files(pair->m_Files.begin(), pair->m_Files.end());
        for (int column : {0, 3, 9, 11}) {
            const CCompareSortOrder order(column, column % 2, PERDISP_FOLDER_SIZE);
            std::sort(folders.begin(), folders.end(),
                      [&](auto* a, auto* b) { return CompareCompFolderItems(a, b, order); });
            std::sort(folders.begin(), folders.end(),
                      [&](auto* a, auto* b) { return CompareCompFolderDiffItems(a, b, order); });
            std::sort(files.begin(), files.end(),
                      [&](auto* a, auto* b) { return CompareCompFileDiffItems(a, b, order); });
            std::sort(files.begin(), files.end(),
                      [&](auto* a, auto* b) { return CompareCompFindItems(a, b, order); });
        }
        pending.insert(pending.end(), pair->m_Folders.begin(), pair->m_Folders.end());
    }
    top->FindFolder(top->GetFullPath());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        model::CArchiveReader ar(data, size);
        CCompareItemRoot* root = compare::LoadComparison(ar);
        if (root) {
            Exercise(root->m_RootFolder);
            const std::string once = Save(*root);
            model::CArchiveReader again(once.data(), once.size());
            CCompareItemRoot* reloaded = compare::LoadComparison(again);
            if (!reloaded || reloaded->m_Partial != root->m_Partial || Save(*reloaded) != once)
                std::abort();
            DeleteComparison(reloaded, true);
            DeleteComparison(root, true);
        }
    }
    {
        // The catalogue's read: the header and the two compared paths.
        model::CArchiveReader ar(data, size);
        CCompFileHeader header;
        QString source, target;
        if (CCompareItemRoot::ReadHeader(ar, header))
            compare::ReadTopPaths(ar, source, target);
    }
    return 0;
}
