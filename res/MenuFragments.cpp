// Runs of menu items that several menus share, inserted by name with
// "INSERT NAME" (format: res/Menus.h). A fragment may insert an earlier one.
#include "Menus.h"

// The texts are read once: ExpandLines in Menus.cpp builds a hash from this list and looks
// fragments up by name, so two entries with one name would leave just the later text, without an
// error. Every line of a fragment gets the blanks of its INSERT line in front, which is why the
// first level here stands unindented. Fragments can nest: a menu bar inserts MAIN_VIEW, that
// inserts SIZE_VIEW two blanks in, and that inserts SIZE_UNITS two more in, so ID_VIEW_SIZE_KB
// ends at four blanks, inside the second popup.
std::vector<CMenuFragment> MenuFragments() {
    // The raw strings keep "\t" as two characters, which Parse turns into a tab after the
    // fragments are inserted. The line break after each opening bracket gives an empty first line
    // that Parse skips. An error in a fragment's line is reported with the line of the INSERT in
    // the menu source, not with a line of this list. SELECT_ALL brings its own leading separator.
    return {
        {"SIZE_UNITS", R"(
ID_VIEW_SIZE_AUTO 自動サイズ表示
ID_VIEW_SIZE_BYTE Byte 表示
ID_VIEW_SIZE_KB KB 表示
ID_VIEW_SIZE_MB MB 表示
ID_VIEW_SIZE_GB GB 表示
ID_VIEW_SIZE_TB TB 表示
)"},
        {"GRAPH_BASES", R"(
ID_VIEW_GRAPH_DRIVE_CAPACITY ドライブ容量
ID_VIEW_GRAPH_DRIVE_USED ドライブ使用量
ID_VIEW_GRAPH_ANALYZED_SIZE 解析フォルダ
ID_VIEW_GRAPH_FOLDER_SIZE 親フォルダ
)"},
        {"SIZE_VIEW", R"(
POPUP サイズ表示
  INSERT SIZE_UNITS
)"},
        {"EXPORT", R"(
POPUP エクスポート
  ID_FILE_EXPORT_EXCEL EXCEL...
  ID_FILE_EXPORT_TEXT テキスト...
)"},
        {"BOOKMARKS", R"(
POPUP ブックマーク
  ID_EDIT_BOOKMARK_LIST 一覧表示...\tAlt+F2
  ID_EDIT_BOOKMARK_TOGGLE 設定/解除\tCtrl+F2
  ID_EDIT_BOOKMARK_NEXT 次へジャンプ\tF2
  ID_EDIT_BOOKMARK_PREV 前へジャンプ\tShift+F2
  ID_EDIT_BOOKMARK_CLEAR すべてクリア\tCtrl+Shift+F2
)"},
        {"FULL_PATH_SIDES", R"(
POPUP フルパス名をコピー
  ID_EDIT_COPY_FULL_PATH_SOURCE 比較元
  ID_EDIT_COPY_FULL_PATH_TARGET 比較先
)"},
        {"EXPLORER_SIDES", R"(
POPUP ファイルマネージャ
  ID_TOOL_EXPLORER_SOURCE 比較元
  ID_TOOL_EXPLORER_TARGET 比較先
)"},
        {"PROMPT_SIDES", R"(
POPUP 端末
  ID_TOOL_COMMAND_PROMPT_SOURCE 比較元
  ID_TOOL_COMMAND_PROMPT_TARGET 比較先
)"},
        {"FRAME_TOOLS", R"(
POPUP ツール(&T)
  ID_TOOL_CUSTOMIZE_TOOLBAR ツールバーのカスタマイズ...
)"},
        {"SELECT_ALL", R"(
SEPARATOR
ID_EDIT_SELECT_ALL_ITEMS すべて選択\tCtrl+A
)"},
        {"ANALYSIS_WINDOWS", R"(
ID_VIEW_EXT_INFO 拡張子別サイズ
ID_VIEW_PERIOD_INFO 期間別サイズ
ID_VIEW_FILE_RANKING ファイルサイズランキング
ID_VIEW_FOLDER_RANKING フォルダサイズランキング
ID_VIEW_EMPTY_FOLDERS 空フォルダ
)"},
        {"COPY_NAME_PATH", R"(
ID_EDIT_COPY_NAME 名前をコピー
ID_EDIT_COPY_FULL_PATH フルパス名をコピー
)"},
        {"MAIN_FILE_TAIL", R"(
ID_FILE_PROPERTIES プロパティ
SEPARATOR
ID_FILE_COMMAND_LINE コマンドライン作成...
ID_FILE_SHELL_MENU_ADD 右クリックメニューに追加
ID_FILE_SHELL_MENU_REMOVE 右クリックメニューから削除
SEPARATOR
ID_APP_EXIT 終了
)"},
        {"MAIN_VIEW", R"(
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
  INSERT SIZE_VIEW
  POPUP グラフ基準
    INSERT GRAPH_BASES
  POPUP 表示項目
    ID_VIEW_FOLDER_COLUMNS フォルダ一覧...
    ID_VIEW_FILE_COLUMNS ファイル一覧...
)"},
        {"MAIN_FAVORITES", R"(
POPUP お気に入り(&A)
  ID_FAVORITE_ADD お気に入りに追加...
  ID_FAVORITE_MANAGE お気に入りの管理...
)"},
        {"MAIN_TOOLS_TAIL", R"(
POPUP ごみ箱
  ID_TOOL_EMPTY_RECYCLE_BIN 空にする...
  ID_TOOL_OPEN_RECYCLE_BIN 開く
SEPARATOR
ID_TOOL_CUSTOMIZE_TOOLBAR ツールバーのカスタマイズ...
SEPARATOR
ID_TOOL_OPTIONS オプション...
)"},
        // The end of the context menus of the tree and the folder list.
        {"FOLDER_MENU_TAIL", R"(
INSERT ANALYSIS_WINDOWS
SEPARATOR
ID_TOOL_ADD_TO_CAPACITY 容量見積もりへ追加
ID_TOOL_EXPLORER ファイルマネージャ
ID_TOOL_COMMAND_PROMPT 端末
SEPARATOR
ID_FILE_PROPERTIES プロパティ
)"},
        {"MAIN_HELP", R"(
POPUP ヘルプ(&H)
  ID_HELP_HOMEPAGE ホームページ
  ID_HELP_CHECK_VERSION 最新バージョンチェック...
  SEPARATOR
  ID_APP_ABOUT バージョン情報...
)"},
    };
}
