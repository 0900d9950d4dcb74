/*
 * Answers lookups about commands from tables built at compile time: texts, prompt and icon by
 * command id, theme name by icon id, and command id to and from its spelled name. The text, prompt
 * and icon getters all go through FindCommandRes, which searches the sorted fixed rows first and
 * then the id ranges. Icons take two steps, since CommandIcon yields a number that IconThemeName
 * turns into a theme name. The tables are constant and nothing is cached, so calls may come in any
 * order, and returned pointers stay valid for the whole run.
 */
#include "Commands.h"

#include "CommandIds.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace {

// Sorted by id. Where a command has no status prompt of its own, the prompt
// says in a short sentence what the command does.
constexpr CCommandRes kCommands[] = {
    {ID_ADDRESS_GO, "移動", "移動", "アドレスに入力したフォルダを表示します", 423},
    {ID_VIEW_EXT_INFO, "拡張子別サイズ", "拡張子別サイズ", "選択したフォルダのサイズを拡張子別に集計します",
     376},
    {ID_HELP_HOMEPAGE, "ホームページ", "ホームページ", "Velmorakのホームページを開きます", 406},
    {ID_HELP_CHECK_VERSION, "最新バージョンチェック...", "最新バージョンチェック",
     "新しいバージョンが公開されているか確認します", 408},
    {ID_VIEW_UP_FOLDER, "1 つ上の階層へ", "1 つ上の階層へ", "1 つ上のフォルダを表示します", 400},
    {ID_VIEW_SIZE_UNIT, "サイズ表示", "サイズ表示", "サイズの表示単位を順に切り替えます", 417},
    {ID_VIEW_SIZE_AUTO, "自動サイズ表示", "自動サイズ表示", "サイズを大きさに合った単位で表示します", 0},
    {ID_VIEW_SIZE_BYTE, "Byte 表示", "Byte 表示", "サイズをバイト単位で表示します", 0},
    {ID_VIEW_SIZE_KB, "KB 表示", "KB 表示", "サイズをKB単位で表示します", 0},
    {ID_VIEW_SIZE_MB, "MB 表示", "MB 表示", "サイズをMB単位で表示します", 0},
    {ID_VIEW_SIZE_GB, "GB 表示", "GB 表示", "サイズをGB単位で表示します", 0},
    {ID_VIEW_SIZE_TB, "TB 表示", "TB 表示", "サイズをTB単位で表示します", 0},
    {ID_TOOL_EXPLORER, "ファイルマネージャ", "ファイルマネージャ",
     "選択した項目の場所をファイルマネージャで開きます", 372},
    {ID_FILE_OPEN_RESULT, "開く...", "解析結果を開く", "保存した解析結果を開きます", 387},
    {ID_ITEM_OPEN, "開く", "開く", "選択した項目を開きます", 0},
    {ID_FILE_REANALYZE, "フォルダ再解析", "フォルダ再解析", "選択したフォルダをもう一度解析します", 374},
    {ID_FILE_PROPERTIES, "プロパティ", "プロパティ", "選択した項目のプロパティを表示します", 367},
    {ID_FILE_EXPORT_EXCEL, "EXCEL...", "EXCEL", "一覧をExcelのファイルに出力します", 381},
    {ID_DRIVE_DISCONNECT, "切断", "切断", "ネットワークドライブを切断します", 0},
    {ID_TOOL_OPTIONS, "オプション...", "オプション", "Velmorakの設定を変更します", 403},
    {ID_EDIT_COPY_NAME, "名前をコピー", "名前をコピー", "選択した項目の名前をクリップボードにコピーします",
     368},
    {ID_EDIT_COPY_FULL_PATH, "フルパス名をコピー", "フルパス名をコピー",
     "選択した項目のフルパス名をクリップボードにコピーします", 369},
    {ID_EDIT_SELECT_ALL_ITEMS, "すべて選択", "すべて選択", "一覧のすべての行を選択します", 395},
    {ID_EDIT_DELETE, "削除...", "削除", "選択した項目をディスクから削除します", 371},
    {ID_EXTTOOL_FILE_SETUP, "設定...", "設定", "ファイル外部ツールを設定します", 0},
    {ID_FILE_SUBFOLDERS, "サブフォルダ", "サブフォルダ",
     "サブフォルダのファイルも集計に含めるかを切り替えます", 409},
    {ID_VIEW_FILE_RANKING, "ファイルサイズランキング", "ファイルサイズランキング",
     "選択したフォルダの下のファイルをサイズの大きい順に表示します", 378},
    {ID_VIEW_FOLDER_COLUMNS, "フォルダ一覧...", "フォルダ一覧", "フォルダ一覧の表示項目を設定します", 0},
    {ID_VIEW_FILE_COLUMNS, "ファイル一覧...", "ファイル一覧", "ファイル一覧の表示項目を設定します", 0},
    {ID_HEADER_COLUMNS, "表示項目の設定", "表示項目の設定", "この一覧の表示項目を設定します", 0},
    {ID_ITEM_SHOW_IN_MAIN, "メイン画面を開く", "メイン画面を開く", "選択した項目をメイン画面に表示します", 0},
    {ID_EDIT_FIND, "検索...", "検索", "ファイルを名前・日時・サイズで検索します", 375},
    {ID_FILE_SAVE_RESULT, "保存", "解析結果の保存", "解析結果を保存します", 389},
    {ID_TOOL_CUSTOMIZE_TOOLBAR, "ツールバーのカスタマイズ...", "ツールバーのカスタマイズ",
     "ツールバーのボタンを変更します", 0},
    {ID_FILE_COMPARE, "比較...", "比較", "選択したフォルダを保存した解析結果と比較します", 390},
    {ID_FILE_COMPARE_EXIT, "比較の解除", "比較の解除", "比較を解除して解析結果の表示に戻ります", 394},
    {ID_DRIVE_LIST_REFRESH, "最新に更新", "最新に更新", "ドライブの一覧を更新します", 0},
    {ID_FILE_COMMAND_LINE, "コマンドライン作成...", "コマンドライン作成",
     "自動解析のコマンドラインを作成します", 393},
    {ID_EDIT_BOOKMARK_LIST, "一覧表示...", "ブックマーク 一覧表示", "ブックマークの一覧を表示します", 396},
    {ID_EDIT_BOOKMARK_TOGGLE, "設定/解除", "ブックマーク 設定/解除",
     "選択したフォルダのブックマークを設定または解除します", 383},
    {ID_EDIT_BOOKMARK_NEXT, "次へジャンプ", "ブックマーク 次へジャンプ",
     "次のブックマークのフォルダへ移動します", 397},
    {ID_EDIT_BOOKMARK_PREV, "前へジャンプ", "ブックマーク 前へジャンプ",
     "前のブックマークのフォルダへ移動します", 398},
    {ID_EDIT_BOOKMARK_CLEAR, "すべてクリア", "ブックマーク すべてクリア", "すべてのブックマークを解除します",
     399},
    {ID_VIEW_ADDRESS_BAR, "アドレスバー(&A)", "アドレスバー", "アドレスバーの表示と非表示を切り替えます", 0},
    {ID_FOCUS_NEXT, "次のペインへ", "次のペインへ", "次のペインへ移動します", 0},
    {ID_FOCUS_PREV, "前のペインへ", "前のペインへ", "前のペインへ移動します", 0},
    {ID_VIEW_EXPAND_ALL, "サブフォルダをすべて展開", "サブフォルダをすべて展開",
     "選択したフォルダのサブフォルダをすべて展開します", 384},
    {ID_VIEW_COLLAPSE_ALL, "サブフォルダをすべて閉じる", "サブフォルダをすべて閉じる",
     "選択したフォルダのサブフォルダをすべて閉じます", 385},
    {ID_FILE_EXPORT_TEXT, "テキスト...", "テキスト", "一覧をテキストファイル(CSV/TSV)に出力します", 382},
    {ID_VIEW_PERIOD_INFO, "期間別サイズ", "期間別サイズ", "選択したフォルダのサイズを期間別に集計します",
     377},
    {ID_FILE_PERIOD_DAY, "日別", "日別", "日ごとに集計します", 411},
    {ID_FILE_PERIOD_MONTH, "月別", "月別", "月ごとに集計します", 412},
    {ID_FILE_PERIOD_YEAR, "年別", "年別", "年ごとに集計します", 413},
    {ID_EXTTOOL_FOLDER_SETUP, "設定...", "設定", "フォルダ外部ツールを設定します", 0},
    {ID_FILE_PERIOD_MODIFIED, "更新日時", "更新日時", "更新日時で集計します", 414},
    {ID_FILE_PERIOD_CREATED, "作成日時", "作成日時", "作成日時で集計します", 415},
    {ID_FILE_PERIOD_ACCESSED, "アクセス日時", "アクセス日時", "アクセス日時で集計します", 416},
    {ID_VIEW_FORWARD, "進む", "進む", "次に表示したフォルダへ進みます", 0},
    {ID_VIEW_BACK, "戻る", "戻る", "前に表示したフォルダへ戻ります", 0},
    {ID_CAPACITY_SAVE_PATTERN, "パターン保存", "パターン保存", "パターンを保存する", 362},
    {ID_CAPACITY_DELETE_PATTERN, "パターン削除", "パターン削除", "パターンを削除する", 363},
    {ID_TOOL_EXPLORER_SOURCE, "比較元", "比較元", "比較元の場所をファイルマネージャで開きます", 372},
    {ID_TOOL_EXPLORER_TARGET, "比較先", "比較先", "比較先の場所をファイルマネージャで開きます", 372},
    {ID_EDIT_COPY_FULL_PATH_SOURCE, "比較元", "比較元", "比較元のフルパス名をクリップボードにコピーします",
     369},
    {ID_EDIT_COPY_FULL_PATH_TARGET, "比較先", "比較先", "比較先のフルパス名をクリップボードにコピーします",
     369},
    {ID_VIEW_DIFFERENCE, "差分表示", "差分表示", "比較の一覧を差分だけで表示するかを切り替えます", 0},
    {ID_FAVORITE_ADD, "お気に入りに追加...", "お気に入りに追加",
     "選択したフォルダまたはファイルをお気に入りに追加します", 373},
    {ID_FAVORITE_MANAGE, "お気に入りの管理...", "お気に入りの管理", "お気に入りを整理します", 405},
    {ID_FAVORITE_GROUP_ADD, "お気に入りグループの追加...", "お気に入りグループの追加",
     "お気に入りグループを追加します", 0},
    {ID_FAVORITE_GROUP_RENAME, "お気に入りグループ名の変更...", "お気に入りグループ名の変更",
     "お気に入りグループの名前を変更します", 0},
    {ID_FAVORITE_GROUP_DELETE, "お気に入りグループの削除", "お気に入りグループの削除",
     "お気に入りグループを削除します", 0},
    {ID_TRAY_SHOW, "表示", "表示", "ウィンドウを表示します", 0},
    {ID_TOOL_COMMAND_PROMPT, "端末", "端末", "選択したフォルダで端末を開きます", 380},
    {ID_TOOL_COMMAND_PROMPT_SOURCE, "比較元", "比較元", "比較元のフォルダで端末を開きます", 380},
    {ID_TOOL_COMMAND_PROMPT_TARGET, "比較先", "比較先", "比較先のフォルダで端末を開きます", 380},
    {ID_VIEW_FOLDER_RANKING, "フォルダサイズランキング", "フォルダサイズランキング",
     "直下のファイルの合計が大きいフォルダを順に表示します", 379},
    {ID_TOOL_EMPTY_RECYCLE_BIN, "空にする...", "ごみ箱を空にする", "ごみ箱を空にします", 401},
    {ID_TOOL_OPEN_RECYCLE_BIN, "開く", "ごみ箱を開く", "ごみ箱を開きます", 402},
    {ID_FILE_SAVE_COMPARE_RESULT, "比較結果の保存", "比較結果の保存", "比較結果を保存します", 392},
    {ID_FILE_OPEN_COMPARE_RESULT, "比較結果を開く...", "比較結果を開く", "保存した比較結果を開きます", 391},
    {ID_VIEW_GRAPH_DRIVE_CAPACITY, "ドライブ容量", "ドライブ容量",
     "割合とグラフをドライブの容量に対して表示します", 0},
    {ID_VIEW_GRAPH_DRIVE_USED, "ドライブ使用量", "ドライブ使用量",
     "割合とグラフをドライブの使用量に対して表示します", 0},
    {ID_VIEW_GRAPH_ANALYZED_SIZE, "解析フォルダ", "解析フォルダ",
     "割合とグラフを解析したフォルダのサイズに対して表示します", 0},
    {ID_VIEW_GRAPH_FOLDER_SIZE, "親フォルダ", "親フォルダ",
     "割合とグラフを親フォルダのサイズに対して表示します", 0},
    {ID_VIEW_GRAPH_BASE, "グラフ基準", "グラフ基準", "割合とグラフの基準を順に切り替えます", 418},
    {ID_VIEW_INFO_BAR, "解析時情報バー", "解析時情報バー", "解析時情報バーの表示と非表示を切り替えます", 0},
    {ID_FILE_SHELL_MENU_ADD, "右クリックメニューに追加", "右クリックメニューに追加",
     "ファイルマネージャの右クリックメニューに「Velmorakで解析」を追加します", 0},
    {ID_FILE_SHELL_MENU_REMOVE, "右クリックメニューから削除", "右クリックメニューから削除",
     "ファイルマネージャの右クリックメニューから「Velmorakで解析」を削除します", 0},
    {ID_VIEW_EXT_COLUMNS, "拡張子一覧...", "拡張子一覧", "拡張子一覧の表示項目を設定します", 0},
    {ID_VIEW_PERIOD_COLUMNS, "期間一覧...", "期間一覧", "期間一覧の表示項目を設定します", 0},
    {ID_TOOL_CAPACITY, "容量見積もり...", "容量見積もり", "選んだファイルがディスクに収まるかを見積もります",
     404},
    {ID_TOOL_ADD_TO_CAPACITY, "容量見積もりへ追加", "容量見積もりへ追加",
     "選択した項目を容量見積もりに追加します", 0},
    {ID_VIEW_TOPMOST, "常に手前に表示", "常に手前に表示", "このウィンドウを常に手前に表示します", 410},
    {ID_EDIT_EXCLUDE, "除外", "除外", "選択したファイルを見積もりから除外します", 425},
    {ID_EDIT_INCLUDE, "対象", "対象", "選択したファイルを見積もりの対象にします", 424},
    {ID_VIEW_EMPTY_FOLDERS, "空フォルダ", "空フォルダ", "選択したフォルダの下の空フォルダを表示します", 427},
    {ID_FILE_OPEN, "ドライブ解析...", "ドライブ解析", "ドライブまたはフォルダを選んで解析します", 388},
    {ID_EDIT_COPY, "コピー", "コピー", "選択した行をクリップボードにコピーします", 370},
    {ID_APP_ABOUT, "バージョン情報...", "バージョン情報", "Velmorakのバージョン情報を表示します", 407},
    {ID_APP_EXIT, "終了", "終了", "Velmorakを終了します", 0},
    {ID_VIEW_TOOLBAR, "ツールバー", "ツールバー", "ツールバーの表示と非表示を切り替えます", 0},
    {ID_VIEW_STATUS_BAR, "ステータスバー", "ステータスバー", "ステータスバーの表示と非表示を切り替えます", 0},
};

// One row standing for a whole block of consecutive ids, for items whose number is known only at
// run time.
struct RangeRes {
    // Both ends belong to the range, so a range of a single id has first equal to last.
    unsigned first, last;
    // Handed out unchanged for every id in the range, so row.id holds the range's first id and not
    // the id that was asked for.
    CCommandRes row;
};

// The frames replace texts and prompts of these items by their own (tool
// titles, drive names, favourite paths); these rows are what stands until then.
constexpr RangeRes kRanges[] = {
    {ID_EXTTOOL_FIRST,
     ID_EXTTOOL_LAST,
     {ID_EXTTOOL_FIRST, "外部ツール", "外部ツール", "外部ツールを起動します", 0}},
    {ID_DRIVE_FIRST, ID_DRIVE_LAST, {ID_DRIVE_FIRST, "ドライブ", "ドライブ", "このドライブを解析します", 0}},
    {ID_FAVORITE_FIRST,
     ID_FAVORITE_LAST,
     {ID_FAVORITE_FIRST, "お気に入り", "お気に入り", "お気に入りを表示します", 0}},
    {ID_HISTORY_BACK_FIRST,
     ID_HISTORY_BACK_LAST,
     {ID_HISTORY_BACK_FIRST, "戻る", "戻る", "このフォルダまで戻ります", 0}},
    {ID_HISTORY_FORWARD_FIRST,
     ID_HISTORY_FORWARD_LAST,
     {ID_HISTORY_FORWARD_FIRST, "進む", "進む", "このフォルダまで進みます", 0}},
};

// Pairs an icon resource number with a theme name. Several icons may share one name, as 389 and
// 392 both give "document-save", but each icon number may appear only once.
struct IconName {
    unsigned icon;
    const char* name;
};

// Icon resource -> freedesktop theme name. Sorted by id.
constexpr IconName kIconNames[] = {
    {171, "text-x-generic"},         // a file favourite
    {187, "text-x-generic"},         // the "<Files>" row of the folder list
    {340, "folder-open"},            // the shown folder's own row of the folder list
    {362, "document-save"},          // save a capacity pattern
    {363, "edit-delete"},            // delete a capacity pattern
    {367, "document-properties"},    // properties
    {368, "edit-copy"},              // copy name
    {369, "edit-copy"},              // copy full path
    {370, "edit-copy"},              // copy
    {371, "edit-delete"},            // delete
    {372, "system-file-manager"},    // Explorer
    {373, "bookmark-new"},           // add favourite
    {374, "view-refresh"},           // re-analyse
    {375, "edit-find"},              // find
    {376, "x-office-spreadsheet"},   // size by extension
    {377, "x-office-calendar"},      // size by period
    {378, "view-sort-descending"},   // file ranking
    {379, "view-sort-descending"},   // folder ranking
    {380, "utilities-terminal"},     // command prompt
    {381, "x-office-spreadsheet"},   // Excel export
    {382, "text-x-generic"},         // text export
    {383, "bookmark-new"},           // bookmark toggle
    {384, "list-add"},               // expand all
    {385, "list-remove"},            // collapse all
    {386, "folder"},                 // a folder favourite
    {387, "document-open"},          // open result
    {388, "drive-harddisk"},         // drive analysis
    {389, "document-save"},          // save result
    {390, "view-dual"},              // compare
    {391, "document-open"},          // open comparison
    {392, "document-save"},          // save comparison
    {393, "utilities-terminal"},     // command-line wizard
    {394, "window-close"},           // leave comparison
    {395, "edit-select-all"},        // select all
    {396, "bookmarks"},              // bookmark list
    {397, "go-next"},                // next bookmark
    {398, "go-previous"},            // previous bookmark
    {399, "edit-clear"},             // clear bookmarks
    {400, "go-up"},                  // up one level
    {401, "user-trash-full"},        // empty recycle bin
    {402, "user-trash"},             // open recycle bin
    {403, "preferences-system"},     // options
    {404, "drive-removable-media"},  // capacity estimate
    {405, "bookmarks"},              // organise favourites
    {406, "go-home"},                // home page
    {407, "help-about"},             // about
    {408, "system-software-update"}, // version check
    {409, "folder"},                 // subfolders
    {410, "go-top"},                 // always on top
    {411, "x-office-calendar"},      // by day
    {412, "x-office-calendar"},      // by month
    {413, "x-office-calendar"},      // by year
    {414, "document-edit"},          // last write time
    {415, "document-new"},           // creation time
    {416, "document-open-recent"},   // last access time
    {417, "zoom-in"},                // size unit
    {418, "view-statistics"},        // graph base
    {419, "go-previous"},            // address bar back
    {420, "go-next"},                // address bar forward
    {423, "go-jump"},                // address bar go
    {424, "emblem-default"},         // include
    {425, "action-unavailable"},     // exclude
    {427, "folder"},                 // empty folders
};

// Checks at compile time that the keys rise from row to row. The key function picks the field to
// compare, so one template serves tables of different row types. Equal neighbours fail as well,
// which rules out duplicate keys: 362, 363, 367 passes, while 362, 363, 363 fails at the last
// pair.
template <class T, std::size_t N, class Key> constexpr bool StrictlySorted(const T (&rows)[N], Key key) {
    // Starts at 1 because each row is compared with the one before it. A table with a single row
    // skips the loop and counts as sorted.
    for (std::size_t i = 1; i < N; ++i)
        if (key(rows[i - 1]) >= key(rows[i]))
            return false;
    return true;
}
// Row() does a binary search, which would miss existing rows in an unsorted table. A new command
// therefore goes where its numeric id belongs, not beside related menu items, or the build stops
// here.
static_assert(StrictlySorted(kCommands, [](const CCommandRes& r) { return r.id; }),
              "kCommands: keep sorted by id");
// IconThemeName relies on this order in the same way. Gaps between the numbers are fine, as from
// 420 to 423; only a step backwards or a repeated number is refused.
static_assert(StrictlySorted(kIconNames, [](const IconName& r) { return r.icon; }),
              "kIconNames: keep sorted");

// Binary search over the fixed commands only; ids covered by kRanges are left to FindCommandRes.
// Gives nullptr when no row has exactly this id.
const CCommandRes* Row(unsigned id) {
    const auto* end = std::end(kCommands);
    // lower_bound calls the comparison with the row first and the searched value second, hence the
    // two different parameter types.
    const auto* it = std::lower_bound(std::begin(kCommands), end, id,
                                      [](const CCommandRes& r, unsigned v) { return r.id < v; });
    // The search stops at the first row whose id is not below the wanted one, so a missing id
    // lands on its larger neighbour and has to be compared again. The test against end comes first
    // because an id above the last row yields end, which must not be dereferenced.
    return it != end && it->id == id ? it : nullptr;
}

// Links a command's numeric value with its identifier as text, for the two lookups by name at the
// end.
struct IdName {
    unsigned id;
    const char* name;
};

// The list macro is expanded with a helper that turns each entry into {value, "name"}, so the
// strings always match the identifiers in that list and need no upkeep here. The rows keep the
// order of the list, which nothing checks, and so the lookups scan from the front instead of using
// a binary search.
constexpr IdName kIdNames[] = {
#define VELMORAK_COMMAND_NAME(name, value) {value, #name},
    VELMORAK_COMMAND_IDS(VELMORAK_COMMAND_NAME)
#undef VELMORAK_COMMAND_NAME
};

} // namespace

// Central lookup behind the text, button, prompt and icon getters. A caller needing several fields
// of one command can call this once and read them from the row, instead of repeating the search
// through each getter.
const CCommandRes* FindCommandRes(unsigned id) {
    // Fixed rows take precedence: an id that had its own row and also lay inside a range would get
    // its own row.
    if (const CCommandRes* row = Row(id))
        return row;
    // The ranges are few and need no sorting, so they are tried in turn. Should two ever overlap,
    // the one listed earlier would win.
    for (const RangeRes& r : kRanges)
        if (id >= r.first && id <= r.last)
            return &r.row;
    // Reached for ids that are in neither table; callers have to test for it before reading the
    // row.
    return nullptr;
}

// Gives access to the fixed rows for walking through them; the range rows are not included. count
// is written without a test, so it must point to a valid int.
const CCommandRes* CommandResTable(int* count) {
    *count = static_cast<int>(std::size(kCommands));
    // Points into the static table itself, so the caller must not free it.
    return kCommands;
}

// Menu text of a command. For an id inside a range this is the general placeholder, for example
// "ドライブ" for every drive id.
QString CommandText(unsigned id) {
    const CCommandRes* row = FindCommandRes(id);
    // The table holds UTF-8 bytes, so they are decoded explicitly. An unknown id gives a null
    // QString, which also tests as empty.
    return row ? QString::fromUtf8(row->text) : QString();
}

// Toolbar text, which can differ from the menu text where that is clear only inside its sub-menu:
// ID_TOOL_OPEN_RECYCLE_BIN has "開く" in the menu but "ごみ箱を開く" here.
QString CommandButtonText(unsigned id) {
    const CCommandRes* row = FindCommandRes(id);
    return row ? QString::fromUtf8(row->button) : QString();
}

// Status-bar sentence of a command, found in the same way; an unknown id gives an empty string, so
// displaying the result needs no special case.
QString CommandPrompt(unsigned id) {
    const CCommandRes* row = FindCommandRes(id);
    return row ? QString::fromUtf8(row->prompt) : QString();
}

// Icon number of a command. Commands may share one: ID_TOOL_EXPLORER and its source and target
// variants all give 372.
unsigned CommandIcon(unsigned id) {
    const CCommandRes* row = FindCommandRes(id);
    // 0 stands both for a command without an icon and for an unknown id; use FindCommandRes where
    // the two must be told apart.
    return row ? row->icon : 0;
}

// Takes an icon number, not a command id. ID_EDIT_FIND, for instance, first becomes 375 through
// CommandIcon and then "edit-find" here. Some rows, such as 419 and 420, belong to no row of the
// command tables and are reached only by passing the number directly.
const char* IconThemeName(unsigned iconId) {
    const auto* end = std::end(kIconNames);
    const auto* it = std::lower_bound(std::begin(kIconNames), end, iconId,
                                      [](const IconName& r, unsigned v) { return r.icon < v; });
    // Same exact-match test as in Row(): 421 lands on the row for 423 and gives nullptr, and 500
    // runs to the end and gives nullptr. The 0 that CommandIcon returns for no icon lands on 171
    // and gives nullptr too, so it can be passed on without a check.
    return it != end && it->icon == iconId ? it->name : nullptr;
}

// Spelled identifier of a command value. Ranges are not consulted, so an id within one has a name
// only if the list contains that very value. If two names shared a value, the earlier one would be
// returned.
const char* CommandIdName(unsigned id) {
    for (const IdName& n : kIdNames)
        if (n.id == id)
            return n.name;
    // Test for this before printing or building a string from the result.
    return nullptr;
}

// Reverse of CommandIdName. The whole name must match, including case, so a name with a leading
// "~" or a trailing space is not found. The view need not end in a null character, which lets a
// caller pass a piece of a longer line without copying it.
unsigned CommandIdFromName(std::string_view name) {
    for (const IdName& n : kIdNames)
        if (name == n.name)
            return n.id;
    // 0 means the name is unknown, so callers should check for it before using the result as a
    // command.
    return 0;
}
