// The main window's two menu bars and the small popups of the main window and
// its dialogs. Format: res/Menus.h.
//
// Both menu bars keep お気に入り as their fifth entry: the main frame rebuilds
// the favourites submenu when sub-menu 4 opens. The fourth entry is the one that
// differs: 解析 (the analysis windows) while an analysis is shown, 比較 while a
// comparison is shown, whose views have no analysis windows.
#include "CommandIds.h"
#include "Menus.h"

namespace {

const char* const kMainFrame = R"(
POPUP ファイル(&F)
  ID_FILE_OPEN ドライブ解析...\tCtrl+O
  ID_FILE_REANALYZE フォルダ再解析
  SEPARATOR
  ID_FILE_OPEN_RESULT 開く...
  ID_FILE_SAVE_RESULT 保存\tCtrl+S
  SEPARATOR
  ID_FILE_COMPARE 比較...
  ID_FILE_OPEN_COMPARE_RESULT 比較結果を開く...
  SEPARATOR
  INSERT EXPORT
  SEPARATOR
  INSERT MAIN_FILE_TAIL
POPUP 編集(&E)
  ID_EDIT_COPY コピー\tCtrl+C
  INSERT COPY_NAME_PATH
  SEPARATOR
  ID_EDIT_DELETE 削除...\tDel
  INSERT SELECT_ALL
  SEPARATOR
  ID_EDIT_FIND 検索...\tCtrl+F
  INSERT BOOKMARKS
INSERT MAIN_VIEW
POPUP 解析(&N)
  INSERT ANALYSIS_WINDOWS
  SEPARATOR
  ID_TOOL_CAPACITY 容量見積もり...
INSERT MAIN_FAVORITES
POPUP ツール(&T)
  ID_TOOL_EXPLORER ファイルマネージャ
  ID_TOOL_COMMAND_PROMPT 端末
  SEPARATOR
  INSERT MAIN_TOOLS_TAIL
INSERT MAIN_HELP
)";

// The compare side: the lists show pairs, so the path, Explorer and prompt
// commands come per side (比較元 the current analysis, 比較先 the saved one);
// text export, delete and re-analysis do not exist there. ID_EDIT_COPY has no
// icon in this bar.
const char* const kMainFrameCompare = R"(
POPUP ファイル(&F)
  ID_FILE_OPEN ドライブ解析...\tCtrl+O
  SEPARATOR
  ID_FILE_OPEN_RESULT 開く...
  ID_FILE_OPEN_COMPARE_RESULT 比較結果を開く...
  SEPARATOR
  POPUP エクスポート
    ID_FILE_EXPORT_EXCEL EXCEL...
  SEPARATOR
  INSERT MAIN_FILE_TAIL
POPUP 編集(&E)
  ~ID_EDIT_COPY コピー\tCtrl+C
  ID_EDIT_COPY_NAME 名前をコピー
  INSERT FULL_PATH_SIDES
  INSERT SELECT_ALL
  SEPARATOR
  ID_EDIT_FIND 検索...\tCtrl+F
  INSERT BOOKMARKS
INSERT MAIN_VIEW
POPUP 比較(&C)
  ID_VIEW_DIFFERENCE 差分表示
  SEPARATOR
  ID_FILE_SAVE_COMPARE_RESULT 比較結果の保存
  ID_FILE_COMPARE_EXIT 比較の解除
INSERT MAIN_FAVORITES
POPUP ツール(&T)
  INSERT EXPLORER_SIDES
  INSERT PROMPT_SIDES
  SEPARATOR
  INSERT MAIN_TOOLS_TAIL
INSERT MAIN_HELP
)";

// Drop-downs of the main toolbar's drive-analysis, size-unit and graph-base
// buttons. The main frame puts one item per drive before the separator; the
// list has no placeholder, which would stand for a drive that is not there.
const char* const kDriveList = R"(
POPUP ドライブリスト
  SEPARATOR
  ID_DRIVE_LIST_REFRESH 最新に更新
)";

const char* const kSizeUnit = R"(
POPUP サイズ
  INSERT SIZE_UNITS
)";

const char* const kGraphBase = R"(
POPUP グラフ基準
  INSERT GRAPH_BASES
)";

// The list headers of every list.
const char* const kHeader = R"(
POPUP ヘッダクリック
  ID_HEADER_COLUMNS 表示項目の設定
)";

// The notification-area icon of the unattended run.
const char* const kTray = R"(
POPUP Tray
  ID_TRAY_SHOW 表示
)";

// The drive list of the drive-selection dialog.
const char* const kDriveSelect = R"(
POPUP Drive
  ID_DRIVE_DISCONNECT 切断
)";

// The group button of the favourites organiser.
const char* const kFavoriteGroup = R"(
POPUP Group
  ID_FAVORITE_GROUP_ADD お気に入りグループの追加...
  ID_FAVORITE_GROUP_RENAME お気に入りグループ名の変更...
  ID_FAVORITE_GROUP_DELETE お気に入りグループの削除
)";

} // namespace

std::vector<CMenuSource> MainMenuSources() {
    return {
        {IDR_MAINFRAME, kMainFrame},
        {IDR_POPUP_SIZE_UNIT, kSizeUnit},
        {IDR_POPUP_DRIVE_SELECT, kDriveSelect},
        {IDR_POPUP_HEADER, kHeader},
        {IDR_POPUP_DRIVE_LIST, kDriveList},
        {IDR_MAINFRAME_COMPARE, kMainFrameCompare},
        {IDR_POPUP_FAV_GROUP, kFavoriteGroup},
        {IDR_POPUP_TRAY, kTray},
        {IDR_POPUP_GRAPH_BASE, kGraphBase},
    };
}
