/*
 * Helpers for the two sides of a compared pair: telling a source command from the others, opening
 * a side's folder with a message on failure, and turning values into what the cells show.
 */
#include "compare/ui/ComparePairSides.h"

#include "framework/DesktopOpen.h"
#include "framework/MessageBox.h"
#include "model/Format.h"
#include "model/ItemFolder.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"

#include <cmath>

namespace comparesides {

namespace {

constexpr unsigned IDS_FOLDER_NOT_FOUND = 283; // "指定されたフォルダ(%s)が存在しません。"

} // namespace

bool IsSourceCommand(unsigned id) {
    return id == ID_EDIT_COPY_FULL_PATH_SOURCE || id == ID_TOOL_EXPLORER_SOURCE ||
           id == ID_TOOL_COMMAND_PROMPT_SOURCE;
}

void ExploreFolder(const CItemFolder& side, int explorerTree, QWidget* parent) {
    const QString path = side.GetFullPath();
    if (!OpenExplorer(path, explorerTree, parent))
        AfxMessageBox(LoadResString(IDS_FOLDER_NOT_FOUND).replace(QStringLiteral("%s"), path),
                      MB_OK | MB_ICONSTOP, parent);
}

QString PercentText(double value) {
    return FormatShare(value) + QStringLiteral(" %");
}

double SpanSeconds(const COleDateTimeSpan& span) {
    // Rounding removes the error of a fraction of a day, so nearly 3 seconds gives 3.0. An invalid
    // span gives 0, like two equal times.
    return span.IsValid() ? std::round(span.GetTotalDays() * 86400.0) : 0.0;
}

} // namespace comparesides
