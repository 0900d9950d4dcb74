#pragma once
// The ways the options sheet is opened: the full options dialog (ツール >
// オプション...) and the sheets of one page (the 外部ツール > 設定... items,
// the drive-selection dialog's "除外フォルダの設定・確認..."). Each runs a
// modal CPropertySheetEx2 captioned "オプション" over settings, which every
// apply writes to the settings file.
#include <memory>

class CIniData;
class CPropertySheetEx2;
class QWidget;

// The pages of the full sheet, in its order.
enum OptionsPage : int {
    OPTIONS_PAGE_GENERAL,
    OPTIONS_PAGE_DISPLAY,
    OPTIONS_PAGE_COMPARE,
    OPTIONS_PAGE_EXPORT,
    OPTIONS_PAGE_FOLDER_TOOLS,
    OPTIONS_PAGE_FILE_TOOLS,
    OPTIONS_PAGE_EXCLUDE,
    OPTIONS_PAGE_COUNT
};

// What a sheet of one page shows.
enum class OptionsSinglePage { FileTools, FolderTools, Exclude };

// The full sheet, opening on startPage (not shown yet).
std::unique_ptr<CPropertySheetEx2> CreateOptionsSheet(QWidget* parent, CIniData* settings, int startPage);
std::unique_ptr<CPropertySheetEx2> CreateSinglePageSheet(OptionsSinglePage page, QWidget* parent,
                                                         CIniData* settings);

// Runs the full sheet; returns the index of the page shown when it closed.
int RunOptionsSheet(QWidget* parent, CIniData* settings, int startPage);
void RunSinglePageSheet(OptionsSinglePage page, QWidget* parent, CIniData* settings);
