// The update check's reply comes from the network: reading any bytes must end
// in a result, never a crash or a hang, and every key it lists must name a
// past version it holds.
#include "options/VerCheck.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CVerCheck check;
    const int result = check.ParseBody(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (result != 0 && result != 1)
        std::abort();
    for (const QString& key : check.m_HistoryKeys)
        if (!check.FindHistory(key))
            std::abort();
    for (qsizetype i = 1; i < check.m_HistoryKeys.size(); ++i)
        if (QString::compare(check.m_HistoryKeys[i - 1], check.m_HistoryKeys[i], Qt::CaseInsensitive) < 0)
            std::abort();
    return 0;
}
