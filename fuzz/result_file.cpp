// Result files come from disk and may be damaged or hostile: loading any bytes
// must end in a tree or a clean null, never a crash, a huge allocation or a
// deep recursion. What loads must save and load again to the same bytes, and
// the fast name conversion must agree with the shared one.
#include "model/ArchiveReader.h"
#include "model/ArchiveWriter.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/ResultFile.h"
#include "platform/NameBytes.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::string Save(const CItemRoot& root) {
    model::CArchiveWriter ar;
    root.WriteHeader(ar, QString());
    model::SaveFolder(ar, *root.m_RootFolder);
    return std::string(ar.Data());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        model::CArchiveReader ar(data, size);
        std::unique_ptr<CItemRoot> root(model::LoadResult(ar, QStringLiteral("20140103123456.dat")));
        if (root) {
            // Saved again, the tree is in the current layout; that file must
            // load and save to exactly the same bytes.
            const std::string once = Save(*root);
            model::CArchiveReader again(once.data(), once.size());
            std::unique_ptr<CItemRoot> reloaded(model::LoadResult(again, QString()));
            if (!reloaded || Save(*reloaded) != once)
                std::abort();
        }
    }
    {
        // The catalogue's read: the header and five fields, nothing more.
        model::CArchiveReader ar(data, size);
        CAnalyFileHeader header;
        if (CItemRoot::ReadHeader(ar, header)) {
            ar.ReadI32();
            ar.ReadU64();
        }
    }
    {
        const size_t units = size / 2;
        std::string fast;
        model::AppendUtf16LeAsName(data, units, fast);
        QString text(qsizetype(units), Qt::Uninitialized);
        for (size_t i = 0; i < units; ++i)
            text[qsizetype(i)] = QChar(char16_t(data[2 * i] | (data[2 * i + 1] << 8)));
        if (fast != platform::QStringToName(text))
            std::abort();
    }
    return 0;
}
