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
  POPUP エクスポート
    ID_FILE_EXPORT_EXCEL EXCEL...
    ID_FILE_EXPORT_TEXT テキスト...
  SEPARATOR
  ID_FILE_PROPERTIES プロパティ
  SEPARATOR
  ID_FILE_COMMAND_LINE コマンドライン作成...
  ID_FILE_SHELL_MENU_ADD 右クリックメニューに追加
  ID_FILE_SHELL_MENU_REMOVE 右クリックメニューから削除
  SEPARATOR
  ID_APP_EXIT 終了
POPUP 編集(&E)
  ID_EDIT_COPY コピー\tCtrl+C
  ID_EDIT_COPY_NAME 名前をコピー
  ID_EDIT_COPY_FULL_PATH フルパス名をコピー
  SEPARATOR
  ID_EDIT_DELETE 削除...\tDel
  SEPARATOR
  ID_EDIT_SELECT_ALL_ITEMS すべて選択\tCtrl+A
  SEPARATOR
  ID_EDIT_FIND 検索...\tCtrl+F
  POPUP ブックマーク
    ID_EDIT_BOOKMARK_LIST 一覧表示...\tAlt+F2
    ID_EDIT_BOOKMARK_TOGGLE 設定/解除\tCtrl+F2
    ID_EDIT_BOOKMARK_NEXT 次へジャンプ\tF2
    ID_EDIT_BOOKMARK_PREV 前へジャンプ\tShift+F2
    ID_EDIT_BOOKMARK_CLEAR すべてクリア\tCtrl+Shift+F2
POPUP 表示(&V)
  ID_VIEW_TOOLBAR ツールバー
  ID_VIEW_ADDRESS_BAR アドレスバー(&A)
  ID_VIEW_STATUS_BAR ステータスバー
  ID_VIEW_INFO_BAR 解析時情報バー
  SEPARATOR
  ID_VIEW_BACK 戻る\tAlt+Left
  ID_VIEW_FORWARD 進む\tAlt+Right
  ID_VIEW_UP_FOLDER 1 つ上の階層へ\tBackspace
  SEPARATOR
  ID_VIEW_EXPAND_ALL サブフォルダをすべて展開
  ID_VIEW_COLLAPSE_ALL サブフォルダをすべて閉じる
  SEPARATOR
  POPUP サイズ表示
    ID_VIEW_SIZE_AUTO 自動サイズ表示
    ID_VIEW_SIZE_BYTE Byte 表示
    ID_VIEW_SIZE_KB KB 表示
    ID_VIEW_SIZE_MB MB 表示
    ID_VIEW_SIZE_GB GB 表示
    ID_VIEW_SIZE_TB TB 表示
  POPUP グラフ基準
    ID_VIEW_GRAPH_DRIVE_CAPACITY ドライブ容量
    ID_VIEW_GRAPH_DRIVE_USED ドライブ使用量
    ID_VIEW_GRAPH_ANALYZED_SIZE 解析フォルダ
    ID_VIEW_GRAPH_FOLDER_SIZE 親フォルダ
  POPUP 表示項目
    ID_VIEW_FOLDER_COLUMNS フォルダ一覧...
    ID_VIEW_FILE_COLUMNS ファイル一覧...
POPUP 解析(&N)
  ID_VIEW_EXT_INFO 拡張子別サイズ
  ID_VIEW_PERIOD_INFO 期間別サイズ
  ID_VIEW_FILE_RANKING ファイルサイズランキング
  ID_VIEW_FOLDER_RANKING フォルダサイズランキング
  ID_VIEW_EMPTY_FOLDERS 空フォルダ
  SEPARATOR
  ID_TOOL_CAPACITY 容量見積もり...
POPUP お気に入り(&A)
  ID_FAVORITE_ADD お気に入りに追加...
  ID_FAVORITE_MANAGE お気に入りの管理...
POPUP ツール(&T)
  ID_TOOL_EXPLORER エクスプローラ
  ID_TOOL_COMMAND_PROMPT DOSプロンプト
  SEPARATOR
  POPUP ごみ箱
    ID_TOOL_EMPTY_RECYCLE_BIN 空にする...
    ID_TOOL_OPEN_RECYCLE_BIN 開く
  SEPARATOR
  ID_TOOL_CUSTOMIZE_TOOLBAR ツールバーのカスタマイズ...
  SEPARATOR
  ID_TOOL_OPTIONS オプション...
POPUP ヘルプ(&H)
  ID_HELP_HOMEPAGE ホームページ
  ID_HELP_CHECK_VERSION 最新バージョンチェック...
  SEPARATOR
  ID_APP_ABOUT バージョン情報...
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
  ID_FILE_PROPERTIES プロパティ
  SEPARATOR
  ID_FILE_COMMAND_LINE コマンドライン作成...
  ID_FILE_SHELL_MENU_ADD 右クリックメニューに追加
  ID_FILE_SHELL_MENU_REMOVE 右クリックメニューから削除
  SEPARATOR
  ID_APP_EXIT 終了
POPUP 編集(&E)
  ~ID_EDIT_COPY コピー\tCtrl+C
  ID_EDIT_COPY_NAME 名前をコピー
  POPUP フルパス名をコピー
    ID_EDIT_COPY_FULL_PATH_SOURCE 比較元
    ID_EDIT_COPY_FULL_PATH_TARGET 比較先
  SEPARATOR
  ID_EDIT_SELECT_ALL_ITEMS すべて選択\tCtrl+A
  SEPARATOR
  ID_EDIT_FIND 検索...\tCtrl+F
  POPUP ブックマーク
    ID_EDIT_BOOKMARK_LIST 一覧表示...\tAlt+F2
    ID_EDIT_BOOKMARK_TOGGLE 設定/解除\tCtrl+F2
    ID_EDIT_BOOKMARK_NEXT 次へジャンプ\tF2
    ID_EDIT_BOOKMARK_PREV 前へジャンプ\tShift+F2
    ID_EDIT_BOOKMARK_CLEAR すべてクリア\tCtrl+Shift+F2
POPUP 表示(&V)
  ID_VIEW_TOOLBAR ツールバー
  ID_VIEW_ADDRESS_BAR アドレスバー(&A)
  ID_VIEW_STATUS_BAR ステータスバー
  ID_VIEW_INFO_BAR 解析時情報バー
  SEPARATOR
  ID_VIEW_BACK 戻る\tAlt+Left
  ID_VIEW_FORWARD 進む\tAlt+Right
  ID_VIEW_UP_FOLDER 1 つ上の階層へ\tBackspace
  SEPARATOR
  ID_VIEW_EXPAND_ALL サブフォルダをすべて展開
  ID_VIEW_COLLAPSE_ALL サブフォルダをすべて閉じる
  SEPARATOR
  POPUP サイズ表示
    ID_VIEW_SIZE_AUTO 自動サイズ表示
    ID_VIEW_SIZE_BYTE Byte 表示
    ID_VIEW_SIZE_KB KB 表示
    ID_VIEW_SIZE_MB MB 表示
    ID_VIEW_SIZE_GB GB 表示
    ID_VIEW_SIZE_TB TB 表示
  POPUP グラフ基準
    ID_VIEW_GRAPH_DRIVE_CAPACITY ドライブ容量
    ID_VIEW_GRAPH_DRIVE_USED ドライブ使用量
    ID_VIEW_GRAPH_ANALYZED_SIZE 解析フォルダ
    ID_VIEW_GRAPH_FOLDER_SIZE 親フォルダ
  POPUP 表示項目
    ID_VIEW_FOLDER_COLUMNS フォルダ一覧...
    ID_VIEW_FILE_COLUMNS ファイル一覧...
POPUP 比較(&C)
  ID_VIEW_DIFFERENCE 差分表示
  SEPARATOR
  ID_FILE_SAVE_COMPARE_RESULT 比較結果の保存
  ID_FILE_COMPARE_EXIT 比較の解除
POPUP お気に入り(&A)
  ID_FAVORITE_ADD お気に入りに追加...
  ID_FAVORITE_MANAGE お気に入りの管理...
POPUP ツール(&T)
  POPUP エクスプローラ
    ID_TOOL_EXPLORER_SOURCE 比較元
    ID_TOOL_EXPLORER_TARGET 比較先
  POPUP DOSプロンプト
    ID_TOOL_COMMAND_PROMPT_SOURCE 比較元
    ID_TOOL_COMMAND_PROMPT_TARGET 比較先
  SEPARATOR
  POPUP ごみ箱
    ID_TOOL_EMPTY_RECYCLE_BIN 空にする...
    ID_TOOL_OPEN_RECYCLE_BIN 開く
  SEPARATOR
  ID_TOOL_CUSTOMIZE_TOOLBAR ツールバーのカスタマイズ...
  SEPARATOR
  ID_TOOL_OPTIONS オプション...
POPUP ヘルプ(&H)
  ID_HELP_HOMEPAGE ホームページ
  ID_HELP_CHECK_VERSION 最新バージョンチェック...
  SEPARATOR
  ID_APP_ABOUT バージョン情報...
)";

// Drop-downs of the main toolbar's drive-analysis, size-unit and graph-base
// buttons. The drive list's placeholder is replaced by one item per drive.
const char* const kDriveList = R"(
POPUP ドライブリスト
  4000 ダミー
  SEPARATOR
  ID_DRIVE_LIST_REFRESH 最新に更新
)";

const char* const kSizeUnit = R"(
POPUP サイズ
  ID_VIEW_SIZE_AUTO 自動サイズ表示
  ID_VIEW_SIZE_BYTE Byte 表示
  ID_VIEW_SIZE_KB KB 表示
  ID_VIEW_SIZE_MB MB 表示
  ID_VIEW_SIZE_GB GB 表示
  ID_VIEW_SIZE_TB TB 表示
)";

const char* const kGraphBase = R"(
POPUP グラフ基準
  ID_VIEW_GRAPH_DRIVE_CAPACITY ドライブ容量
  ID_VIEW_GRAPH_DRIVE_USED ドライブ使用量
  ID_VIEW_GRAPH_ANALYZED_SIZE 解析フォルダ
  ID_VIEW_GRAPH_FOLDER_SIZE 親フォルダ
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
