/*
 * Builds the delete confirmation from two string resources, a fixed question and a line chosen by
 * count and destination, and asks it in a message box where only Yes counts as consent.
 */
#include "views/DeleteQuestion.h"

#include "framework/MessageBox.h"
#include "res/StringTable.h"

namespace {

constexpr unsigned IDS_ASK_DELETE = 244; // "本当に削除しますか？"

} // namespace

QString DeleteQuestionText(const QString& first, size_t others, bool toTrash) {
    // others leaves out the first item: three selected folders arrive as 2, a single one as 0,
    // which picks the one-item wording.
    const unsigned what = toTrash ? (others ? IDS_DELETE_MANY_TO_TRASH : IDS_DELETE_ONE_TO_TRASH)
                                  : (others ? IDS_DELETE_MANY_FOR_GOOD : IDS_DELETE_ONE_FOR_GOOD);
    return LoadResString(IDS_ASK_DELETE) + u'\n' + LoadResString(what, {first, QString::number(others)});
}

bool AskDelete(QWidget* parent, const QString& first, size_t others, bool toTrash) {
    return AfxMessageBox(DeleteQuestionText(first, others, toTrash),
                         MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, parent) == IDYES;
}
