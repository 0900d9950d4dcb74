#pragma once
// The commands of the folder tree and the two lists that open an analysis
// window for a folder: 拡張子別サイズ, 期間別サイズ, ファイルサイズランキング,
// フォルダサイズランキング, 空フォルダ and 検索. Each view says which folder it
// means; the main frame (CFrameHost) opens the window, and says which kinds
// can be opened now.
//
//   MapAnalysisWindowCommands(*this, [this] { return m_FrameHost; },
//                             [this] { return GetSelectedFolder(); });
//
// UI thread only.
#include "framework/FrameHost.h"

#include <functional>

class CCmdTarget;
class CItemFolder;

// Maps the six commands on target: each opens a window of its kind for
// folder() through host(), and is enabled while the host can open that kind
// and folder() gives a folder.
void MapAnalysisWindowCommands(CCmdTarget& target, std::function<CFrameHost*()> host,
                               std::function<CItemFolder*()> folder);
