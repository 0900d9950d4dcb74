/*
 * Turns the figures of a scan into display texts and keeps no state between calls. The
 * remaining-time line builds on the elapsed-time format, and the summary table fills its third row
 * through the two change functions. These compare unsigned figures, so they choose the sign first
 * and then subtract the smaller from the larger.
 */
#include "app/ProgressDlgTexts.h"

#include "model/Format.h"
#include "model/SettingsRecords.h"
#include "model/Units.h"
#include "res/StringTable.h"

#include <algorithm>

namespace {

// Longer than any scan, and small enough that the hours always fit an int64.
constexpr double kMaxSeconds = 1e15;

QString DashCell() {
    return QStringLiteral("-");
}

} // namespace

QString FormatElapsedTime(int64_t seconds) {
    seconds = std::max<int64_t>(seconds, 0);
    // The width 2 is a minimum, so the hours can grow: 97205 seconds give 27, 0 and 5, shown as
    // 27:00:05.
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString FormatRemainText(int64_t elapsedSeconds, uint32_t found, uint32_t counted) {
    if (found == 0)
        return QString();
    int64_t remaining = 0;
    uint64_t percent = 100;
    // Passing this test also means that counted is above 0, so the subtraction cannot wrap and the
    // percentage never divides by zero.
    if (found < counted) {
        // After 47 seconds with 1200 of 5000 files, 47 x 3800 / 1200 is 148.8, cut to 148 and
        // shown as 00:02:28. The cap comes before the cast because converting a double beyond the
        // range of int64 is undefined.
        const double estimate =
            double(std::max<int64_t>(elapsedSeconds, 0)) * double(counted - found) / found;
        remaining = int64_t(std::min(estimate, kMaxSeconds));
        // Widened before the multiplication, as found x 100 exceeds 32 bits from about 43 million
        // files.
        percent = uint64_t(found) * 100 / counted;
    }
    return QStringLiteral("%1 %2/%3(%4%)")
        .arg(FormatElapsedTime(remaining))
        .arg(found)
        .arg(counted)
        .arg(percent);
}

QString FormatRemainDoneText(uint32_t found, uint32_t counted) {
    return QStringLiteral("00:00:00 %1/%2(100%)").arg(found).arg(counted);
}

QString FormatCountChange(uint32_t now, uint32_t before) {
    if (now > before)
        return QStringLiteral("+") + FormatNumberU(now - before);
    if (now == before)
        return QStringLiteral("0");
    return QStringLiteral("-") + FormatNumberU(before - now);
}

QString FormatSizeChange(int unit, uint64_t now, uint64_t before) {
    if (now > before)
        return QStringLiteral("+") + FormatSize(unit, 1, now - before);
    if (now == before)
        return QStringLiteral("0");
    return QStringLiteral("-") + FormatSize(unit, 1, before - now);
}

CSummaryRows BuildSummaryRows(const CSummaryFigures& now, const COleDateTime& time,
                              const CAnalySummary* previous, int unit) {
    const auto stamped = [](unsigned id, const QString& when) {
        // Both texts go into one arg call, so a % sequence in the label is not taken for a
        // placeholder.
        return QStringLiteral("%1(%2)").arg(LoadResString(id), when);
    };
    CSummaryRows rows;
    rows[0] = {stamped(294, FormatDateTime(time)), FormatNumberU(now.folders), FormatNumberU(now.files),
               FormatSize(unit, 1, now.size)}; // "今回"
    if (previous) {
        rows[1] = {stamped(295, FormatDateTime(previous->m_Time)), FormatNumberU(previous->m_Folders),
                   FormatNumberU(previous->m_Files), FormatSize(unit, 1, previous->m_Size)}; // "前回"
        rows[2] = {LoadResString(296), FormatCountChange(now.folders, previous->m_Folders),
                   FormatCountChange(now.files, previous->m_Files),
                   FormatSizeChange(unit, now.size, previous->m_Size)}; // "増減"
    } else {
        rows[1] = {stamped(295, DashCell()), DashCell(), DashCell(), DashCell()};
        rows[2] = {LoadResString(296), DashCell(), DashCell(), DashCell()};
    }
    return rows;
}
