#pragma once
// Qt's own windows in Japanese, as on a Japanese desktop, whatever locale the
// process runs in (often C.UTF-8, which Qt reads as English):
//   - Qt's Japanese translation (qtbase_ja from qt6-translations-l10n), so
//     that its buttons read はい, いいえ, キャンセル and its file dialogs
//     name their columns and buttons in Japanese;
//   - the few texts Qt 6 has that this translation lacks ("Folder" in the
//     file dialogs' type column);
//   - Japanese as the default locale, so that the MIME database names file
//     types in Japanese (the 種類 column, the file dialogs' type column) and
//     Qt's date pickers read in Japanese.
// The file dialogs show dates and sizes by the system locale, which the
// default locale does not change: UseJapaneseFileViews gives a dialog the
// program's own date and size texts.
#include <QTranslator>
#include <memory>
#include <vector>

class QFileDialog;

// Installs the translators (returned: they stay installed while they live)
// and sets the default locale.
std::vector<std::unique_ptr<QTranslator>> InstallQtJapanese();

// Makes dialog (not yet shown) list its files with dates as "2024/12/27
// 10:59" and sizes as the program writes them ("12.06 KB"). A desktop's own
// dialog, where the platform gives one, is left as it is.
void UseJapaneseFileViews(QFileDialog& dialog);
