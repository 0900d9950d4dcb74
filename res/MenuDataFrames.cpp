// Menu bars of the analysis windows and of the compare-find window, and the
// context menus of the main window's views. Format: res/Menus.h.
#include "CommandIds.h"
#include "Menus.h"

namespace {

const char* const kExtInfo = R"(
POPUP ファイル(&F)
  ID_FILE_SUBFOLDERS サブフォルダ
  SEPARATOR
  INSERT EXPORT
POPUP 編集(&E)
  ID_EDIT_COPY コピー\tCtrl+C
  INSERT SELECT_ALL
INSERT FRAME_TOOLS
POPUP 表示(&V)
  INSERT SIZE_VIEW
  POPUP 表示項目
    ID_VIEW_EXT_COLUMNS 拡張子一覧...
    ID_VIEW_FILE_COLUMNS ファイル一覧...
)";

const char* const kPeriodInfo = R"(
POPUP ファイル(&F)
  ID_FILE_SUBFOLDERS サブフォルダ
  SEPARATOR
  POPUP 期間
    ID_FILE_PERIOD_DAY 日別
    ID_FILE_PERIOD_MONTH 月別
    ID_FILE_PERIOD_YEAR 年別
  POPUP 対象
    ID_FILE_PERIOD_MODIFIED 更新日時
    ID_FILE_PERIOD_CREATED 作成日時
    ID_FILE_PERIOD_ACCESSED アクセス日時
  SEPARATOR
  INSERT EXPORT
POPUP 編集(&E)
  ID_EDIT_COPY コピー\tCtrl+C
  INSERT SELECT_ALL
INSERT FRAME_TOOLS
POPUP 表示(&V)
  INSERT SIZE_VIEW
  POPUP 表示項目
    ID_VIEW_PERIOD_COLUMNS 期間一覧...
    ID_VIEW_FILE_COLUMNS ファイル一覧...
)";

const char* const kRnkInfo = R"(
POPUP ファイル(&F)
  ID_FILE_SUBFOLDERS サブフォルダ
  SEPARATOR
  INSERT EXPORT
POPUP 編集(&E)
  INSERT COPY_NAME_PATH
  ID_EDIT_COPY コピー\tCtrl+C
  INSERT SELECT_ALL
INSERT FRAME_TOOLS
POPUP 表示(&V)
  INSERT SIZE_VIEW
  POPUP 表示項目
    ID_VIEW_FILE_COLUMNS ファイル一覧...
)";

const char* const kFindInfo = R"(
POPUP ファイル(&F)
  ID_EDIT_FIND 検索...\tCtrl+F
  SEPARATOR
  INSERT EXPORT
POPUP 編集(&E)
  INSERT COPY_NAME_PATH
  ID_EDIT_COPY コピー\tCtrl+C
  INSERT SELECT_ALL
INSERT FRAME_TOOLS
POPUP 表示(&V)
  INSERT SIZE_VIEW
  POPUP 表示項目
    ID_VIEW_FILE_COLUMNS ファイル一覧...
)";

const char* const kDirRnkInfo = R"(
POPUP ファイル(&F)
  INSERT EXPORT
POPUP 編集(&E)
  INSERT COPY_NAME_PATH
  ID_EDIT_COPY コピー\tCtrl+C
  INSERT SELECT_ALL
INSERT FRAME_TOOLS
POPUP 表示(&V)
  INSERT SIZE_VIEW
  POPUP 表示項目
    ID_VIEW_FOLDER_COLUMNS フォルダ一覧...
    ID_VIEW_FILE_COLUMNS ファイル一覧...
)";

const char* const kCapacity = R"(
POPUP ファイル(&F)
  INSERT EXPORT
POPUP 編集(&E)
  INSERT COPY_NAME_PATH
  ID_EDIT_COPY コピー\tCtrl+C
  SEPARATOR
  ID_EDIT_DELETE 削除\tDel
  SEPARATOR
  ID_EDIT_INCLUDE 対象\tCtrl+I
  ID_EDIT_EXCLUDE 除外\tCtrl+E
  INSERT SELECT_ALL
INSERT FRAME_TOOLS
POPUP 表示(&V)
  INSERT SIZE_VIEW
  POPUP 表示項目
    ID_VIEW_FILE_COLUMNS ファイル一覧...
  ID_VIEW_TOPMOST 常に手前に表示
)";

const char* const kDirEmptyInfo = R"(
POPUP ファイル(&F)
  INSERT EXPORT
POPUP 編集(&E)
  INSERT COPY_NAME_PATH
  ID_EDIT_COPY コピー\tCtrl+C
  INSERT SELECT_ALL
INSERT FRAME_TOOLS
POPUP 表示(&V)
  POPUP 表示項目
    ID_VIEW_FOLDER_COLUMNS フォルダ一覧...
)";

// The compare-find window; its path items have no icons.
const char* const kCompFindInfo = R"(
POPUP ファイル(&F)
  ID_EDIT_FIND 検索...\tCtrl+F
  SEPARATOR
  INSERT EXPORT
POPUP 編集(&E)
  ID_EDIT_COPY_NAME 名前をコピー
  POPUP フルパス名をコピー
    ~ID_EDIT_COPY_FULL_PATH_SOURCE 比較元
    ~ID_EDIT_COPY_FULL_PATH_TARGET 比較先
  INSERT SELECT_ALL
INSERT FRAME_TOOLS
POPUP 表示(&V)
  INSERT SIZE_VIEW
  POPUP 表示項目
    ID_VIEW_FILE_COLUMNS ファイル一覧...
)";

// The file rows of the analysis windows (the files of an extension, of a
// period, of a ranked folder, the file-size ranking). The file tools are
// inserted at the top of 外部ツール.
const char* const kRank = R"(
POPUP Rank
  ID_ITEM_SHOW_IN_MAIN メイン画面を開く\tEnter
  ID_ITEM_OPEN 開く
  POPUP 外部ツール
    SEPARATOR
    ID_EXTTOOL_FILE_SETUP 設定...
  POPUP パス名をコピー
    INSERT COPY_NAME_PATH
  ID_EDIT_COPY コピー\tCtrl+C
  ID_TOOL_ADD_TO_CAPACITY 容量見積もりへ追加
  ID_TOOL_EXPLORER ファイルマネージャ
  ID_FILE_PROPERTIES プロパティ
)";

// The find results; the file tools are inserted at the top of 外部ツール.
// The compare-find results; the file tools are inserted at the top of 外部ツール.
const char* const kCompFind = R"(
POPUP Find
  ID_ITEM_SHOW_IN_MAIN メイン画面を開く\tEnter
  ID_ITEM_OPEN 開く
  POPUP 外部ツール
    SEPARATOR
    ID_EXTTOOL_FILE_SETUP 設定...
  SEPARATOR
  ID_EDIT_COPY_NAME 名前をコピー
  INSERT FULL_PATH_SIDES
  SEPARATOR
  INSERT EXPLORER_SIDES
  SEPARATOR
  ID_FILE_PROPERTIES プロパティ
)";

const char* const kFind = R"(
POPUP Find
  ID_ITEM_SHOW_IN_MAIN メイン画面を開く\tEnter
  ID_ITEM_OPEN 開く
  POPUP 外部ツール
    SEPARATOR
    ID_EXTTOOL_FILE_SETUP 設定...
  POPUP パス名をコピー
    INSERT COPY_NAME_PATH
  ID_EDIT_COPY コピー\tCtrl+C
  ID_TOOL_ADD_TO_CAPACITY 容量見積もりへ追加
  ID_TOOL_EXPLORER ファイルマネージャ
  ID_FILE_PROPERTIES プロパティ
)";

// The ranked folders and the empty folders; the folder tools are inserted at
// the top of 外部ツール.
const char* const kDirRank = R"(
POPUP Rank
  ID_ITEM_SHOW_IN_MAIN メイン画面を開く
  POPUP 外部ツール
    SEPARATOR
    ID_EXTTOOL_FOLDER_SETUP 設定...
  POPUP パス名をコピー
    INSERT COPY_NAME_PATH
  ID_EDIT_COPY コピー\tCtrl+C
  ID_TOOL_ADD_TO_CAPACITY 容量見積もりへ追加
  ID_TOOL_EXPLORER ファイルマネージャ
  ID_TOOL_COMMAND_PROMPT 端末
  ID_FILE_PROPERTIES プロパティ
)";

const char* const kDirEmpty = R"(
POPUP Empty
  ID_ITEM_SHOW_IN_MAIN メイン画面を開く
  POPUP 外部ツール
    SEPARATOR
    ID_EXTTOOL_FOLDER_SETUP 設定...
  SEPARATOR
  POPUP パス名をコピー
    INSERT COPY_NAME_PATH
  ID_EDIT_COPY コピー\tCtrl+C
  SEPARATOR
  ID_TOOL_EXPLORER ファイルマネージャ
  ID_TOOL_COMMAND_PROMPT 端末
  SEPARATOR
  ID_FILE_PROPERTIES プロパティ
)";

// The rows of the capacity estimate. The file tools are inserted at the top
// of 外部ツール.
const char* const kCapacityPopup = R"(
POPUP Rank
  ID_ITEM_SHOW_IN_MAIN メイン画面を開く\tEnter
  ID_ITEM_OPEN 開く
  POPUP 外部ツール
    SEPARATOR
    ID_EXTTOOL_FILE_SETUP 設定...
  SEPARATOR
  POPUP パス名をコピー
    INSERT COPY_NAME_PATH
  ID_EDIT_COPY コピー\tCtrl+C
  ID_EDIT_DELETE 削除\tDel
  SEPARATOR
  ID_EDIT_INCLUDE 対象\tCtrl+I
  ID_EDIT_EXCLUDE 除外\tCtrl+E
  SEPARATOR
  ID_TOOL_EXPLORER ファイルマネージャ
  SEPARATOR
  ID_FILE_PROPERTIES プロパティ
)";

// The folder tree. The folder tools are inserted at the top of 外部ツール.
const char* const kTree = R"(
POPUP Tree
  ID_FILE_REANALYZE フォルダ再解析
  ID_FILE_COMPARE 比較...
  INSERT EXPORT
  POPUP 外部ツール
    SEPARATOR
    ID_EXTTOOL_FOLDER_SETUP 設定...
  SEPARATOR
  ID_EDIT_FIND 検索...\tCtrl+F
  ID_EDIT_BOOKMARK_TOGGLE ブックマークの設定/解除\tCtrl+F2
  ID_FAVORITE_ADD お気に入りに追加...
  SEPARATOR
  POPUP パス名をコピー
    INSERT COPY_NAME_PATH
  ID_EDIT_DELETE 削除...\tDel
  SEPARATOR
  ID_VIEW_EXPAND_ALL サブフォルダをすべて展開
  ID_VIEW_COLLAPSE_ALL サブフォルダをすべて閉じる
  SEPARATOR
  INSERT FOLDER_MENU_TAIL
)";

// The folder list and the file list of the main window. Their tools go into
// the sub-menu "外部ツール" in front of its separator.
const char* const kDirList = R"(
POPUP Folder
  ID_ITEM_OPEN 開く\tEnter
  ID_FILE_REANALYZE フォルダ再解析
  ID_FILE_COMPARE 比較...
  INSERT EXPORT
  POPUP パス名をコピー
    INSERT COPY_NAME_PATH
  POPUP 外部ツール
    SEPARATOR
    ID_EXTTOOL_FOLDER_SETUP 設定...
  SEPARATOR
  ID_EDIT_COPY コピー\tCtrl+C
  ID_EDIT_DELETE 削除...\tDel
  SEPARATOR
  ID_EDIT_FIND 検索...\tCtrl+F
  ID_FAVORITE_ADD お気に入りに追加...
  SEPARATOR
  INSERT FOLDER_MENU_TAIL
)";

const char* const kFileList = R"(
POPUP File
  ID_ITEM_OPEN 開く\tEnter
  INSERT EXPORT
  POPUP 外部ツール
    SEPARATOR
    ID_EXTTOOL_FILE_SETUP 設定...
  SEPARATOR
  INSERT COPY_NAME_PATH
  ID_EDIT_COPY コピー\tCtrl+C
  ID_EDIT_DELETE 削除...\tDel
  SEPARATOR
  ID_EDIT_FIND 検索...\tCtrl+F
  ID_FAVORITE_ADD お気に入りに追加...
  SEPARATOR
  INSERT ANALYSIS_WINDOWS
  SEPARATOR
  ID_TOOL_ADD_TO_CAPACITY 容量見積もりへ追加
  ID_TOOL_EXPLORER ファイルマネージャ
  SEPARATOR
  ID_FILE_PROPERTIES プロパティ
)";

const char* const kCompDir = R"(
POPUP Folder
  ID_ITEM_OPEN 開く\tEnter
  SEPARATOR
  ID_FAVORITE_ADD お気に入りに追加...
  SEPARATOR
  ID_EDIT_COPY_NAME 名前をコピー
  INSERT FULL_PATH_SIDES
  SEPARATOR
  INSERT EXPLORER_SIDES
  INSERT PROMPT_SIDES
  SEPARATOR
  ID_FILE_PROPERTIES プロパティ
)";

const char* const kCompFile = R"(
POPUP File
  ID_ITEM_OPEN 開く\tEnter
  POPUP 外部ツール
    SEPARATOR
    ID_EXTTOOL_FILE_SETUP 設定...
  SEPARATOR
  ID_FAVORITE_ADD お気に入りに追加...
  SEPARATOR
  ID_EDIT_COPY_NAME 名前をコピー
  INSERT FULL_PATH_SIDES
  SEPARATOR
  INSERT EXPLORER_SIDES
  SEPARATOR
  ID_FILE_PROPERTIES プロパティ
)";

const char* const kCompTree = R"(
POPUP Tree
  ID_VIEW_EXPAND_ALL サブフォルダをすべて展開
  ID_VIEW_COLLAPSE_ALL サブフォルダをすべて閉じる
  SEPARATOR
  ID_EDIT_BOOKMARK_TOGGLE ブックマークの設定/解除\tCtrl+F2
  ID_FAVORITE_ADD お気に入りに追加...
  SEPARATOR
  POPUP エクスポート
    ID_FILE_EXPORT_EXCEL EXCEL...
  SEPARATOR
  ID_EDIT_COPY_NAME 名前をコピー
  INSERT FULL_PATH_SIDES
  SEPARATOR
  INSERT EXPLORER_SIDES
  INSERT PROMPT_SIDES
  SEPARATOR
  ID_FILE_PROPERTIES プロパティ
)";

} // namespace

std::vector<CMenuSource> FrameMenuSources() {
    return {
        {IDR_EXTINFO, kExtInfo},          {IDR_COMPFINDINFO, kCompFindInfo},
        {IDR_POPUP_TREE, kTree},          {IDR_PERIODINFO, kPeriodInfo},
        {IDR_RNKINFO, kRnkInfo},          {IDR_FINDINFO, kFindInfo},
        {IDR_POPUP_COMP_DIR, kCompDir},   {IDR_POPUP_COMP_FILE, kCompFile},
        {IDR_POPUP_COMP_TREE, kCompTree}, {IDR_DIRRNKINFO, kDirRnkInfo},
        {IDR_CAPACITY, kCapacity},        {IDR_DIREMPTYINFO, kDirEmptyInfo},
        {IDR_POPUP_DIR, kDirList},        {IDR_POPUP_FILE, kFileList},
        {IDR_POPUP_RANK, kRank},          {IDR_POPUP_FIND, kFind},
        {IDR_POPUP_COMP_FIND, kCompFind}, {IDR_POPUP_DIRRNK, kDirRank},
        {IDR_POPUP_DIREMPTY, kDirEmpty},  {IDR_POPUP_CAPACITY, kCapacityPopup},
    };
}
