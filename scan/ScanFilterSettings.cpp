#include "scan/ScanFilterSettings.h"

#include "model/Format.h"
#include "model/IniData.h"

#include <algorithm>
#include <cstdint>

COleDateTime FilterDateFromText(const QString& text) {
    bool digits = text.size() == 14;
    for (QChar c : text)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digits)
        return COleDateTime(0.0, COleDateTime::invalid);
    auto part = [&](int at, int length) { return ReadDecimalInt(QStringView(text).mid(at, length)); };
    // The constructor marks the date invalid when a part is out of range, so
    // only a date that converts back to the same parts is valid.
    return COleDateTime(part(0, 4), part(4, 2), part(6, 2), part(8, 2), part(10, 2), part(12, 2));
}

uint64_t FilterSizeFromText(const QString& text, int unit) {
    // A signed reading saturates at 2^63 - 1; a negative text (only a damaged
    // settings file has one: the edits take digits alone) counts as 0.
    const uint64_t value = std::min<uint64_t>(ReadDecimalU64(text), INT64_MAX);
    if (unit >= 1 && unit <= 4)
        return value << (10 * unit);
    return value;
}

bool FilterHasCondition(const CIniData& ini) {
    return (!ini.m_FilterString.isEmpty() && !ini.m_FilterString.first().isEmpty()) ||
           ini.m_FilterCheckFromDate || ini.m_FilterCheckToDate || ini.m_FilterCheckFromSize ||
           ini.m_FilterCheckToSize;
}

void LoadScanFilterFromSettings(CScanFilter& filter, const CIniData& ini) {
    filter.m_Flags = 0;
    if (ini.m_FilterCheckFromDate)
        filter.m_Flags |= SCANFILTER_DATE_FROM;
    if (ini.m_FilterCheckToDate)
        filter.m_Flags |= SCANFILTER_DATE_TO;
    if (ini.m_FilterCheckFromSize)
        filter.m_Flags |= SCANFILTER_SIZE_MIN;
    if (ini.m_FilterCheckToSize)
        filter.m_Flags |= SCANFILTER_SIZE_MAX;
    filter.m_Pattern = ini.m_FilterString.isEmpty() ? QString() : ini.m_FilterString.first();
    filter.m_DateKind = ini.m_FilterDate;
    if (filter.m_Flags & SCANFILTER_DATE_FROM)
        filter.m_DateFrom = FilterDateFromText(ini.m_FilterFromDate);
    if (filter.m_Flags & SCANFILTER_DATE_TO)
        filter.m_DateTo = FilterDateFromText(ini.m_FilterToDate);
    if (filter.m_Flags & SCANFILTER_SIZE_MIN)
        filter.m_SizeMin = FilterSizeFromText(ini.m_FilterFromSize, ini.m_FilterUnitFromSize);
    if (filter.m_Flags & SCANFILTER_SIZE_MAX)
        filter.m_SizeMax = FilterSizeFromText(ini.m_FilterToSize, ini.m_FilterUnitToSize);
}
