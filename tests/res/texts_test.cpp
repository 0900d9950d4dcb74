// What the string table, the commands and the menus say holds only Linux
// things: no text names the executable, "¥" or "\" as a separator, NTFS,
// UNC paths, Explorer, the DOS prompt or junction points.
#include "res/Commands.h"
#include "res/Menus.h"
#include "res/StringTable.h"
#include "support/WindowsWords.h"

#include <gtest/gtest.h>

namespace {

void AddMenuTexts(const CMenuItemRes& item, QStringList& texts) {
    if (!item.text.isEmpty())
        texts << item.text;
    for (const CMenuItemRes& child : item.items)
        AddMenuTexts(child, texts);
}

} // namespace

TEST(Texts, NoTextNamesWindowsThings) {
    QStringList texts;
    for (unsigned id : StringTableIds())
        texts << LoadResString(id);
    int count = 0;
    const CCommandRes* commands = CommandResTable(&count);
    for (int i = 0; i < count; ++i)
        texts << QString::fromUtf8(commands[i].text) << QString::fromUtf8(commands[i].button)
              << QString::fromUtf8(commands[i].prompt);
    for (unsigned id : MenuResIds())
        if (const CMenuItemRes* menu = LoadMenuRes(id))
            AddMenuTexts(*menu, texts);
    ASSERT_GT(texts.size(), 500); // the tables were really read
    const QStringList offending = windowswords::Offending(texts);
    EXPECT_TRUE(offending.isEmpty()) << offending.join(u'\n').toStdString();
}
