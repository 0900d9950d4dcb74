/*
 * Binds a fixed table of command ids to kinds of analysis window, with one command handler and one
 * update handler for each entry. Both handlers call host() and folder() when they run, not when
 * they are mapped, so they follow the frame and folder of that moment.
 */
#include "views/AnalysisCommands.h"

#include "framework/CmdTarget.h"
#include "res/CommandIds.h"

namespace {

struct CAnalysisCommand {
    unsigned id;
    AnalysisWindowKind kind;
};

constexpr CAnalysisCommand kCommands[] = {
    {ID_VIEW_EXT_INFO, ANALYSIS_EXT},           {ID_VIEW_PERIOD_INFO, ANALYSIS_PERIOD},
    {ID_VIEW_FILE_RANKING, ANALYSIS_RNK},       {ID_VIEW_FOLDER_RANKING, ANALYSIS_DIRRNK},
    {ID_VIEW_EMPTY_FOLDERS, ANALYSIS_DIREMPTY}, {ID_EDIT_FIND, ANALYSIS_FIND},
};

} // namespace

void MapAnalysisWindowCommands(CCmdTarget& target, std::function<CFrameHost*()> host,
                               std::function<CItemFolder*()> folder) {
    for (const CAnalysisCommand& c : kCommands) {
        const AnalysisWindowKind kind = c.kind;
        target.MapCommand(c.id, c.id, [host, folder, kind](unsigned) {
            // The update handler's last answer may be out of date by now, so frame, folder and
            // kind are tested again.
            CFrameHost* frame = host();
            CItemFolder* f = folder();
            if (frame && f && frame->CanOpenAnalysisWindow(kind))
                frame->OpenAnalysisWindow(kind, f);
        });
        target.MapUpdateUI(c.id, c.id, [host, folder, kind](CCmdUI* ui) {
            const CFrameHost* frame = host();
            ui->Enable(frame && frame->CanOpenAnalysisWindow(kind) && folder() != nullptr);
        });
    }
}
