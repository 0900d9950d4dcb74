#pragma once
// The question before anything is deleted: "本当に削除しますか？" (string
// 244), then what will happen to what: the first item by its path, the
// number of the others, and whether they go to the trash or are deleted for
// good. Yes/No with the question icon and No as the default button.
#include <QString>
#include <cstddef>

class QWidget;

QString DeleteQuestionText(const QString& first, size_t others, bool toTrash);
// Whether the user answered Yes.
bool AskDelete(QWidget* parent, const QString& first, size_t others, bool toTrash);
