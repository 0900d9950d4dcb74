/*
 * Turns the menu texts of the data files into trees of CMenuItemRes and hands out pointers into
 * them. The first call of LoadMenuRes, MenuResIds or MenuResErrors builds the registry: Parse
 * takes one source at a time, has ExpandLines replace the INSERT lines, then finds the parent of
 * an item from its indentation. A line that cannot be read is noted as an error and the rest of
 * the menu is still built, so a menu may be incomplete when MenuResErrors is not empty.
 */
#include "Menus.h"

#include "CommandIds.h"

#include <QHash>
#include <QStringView>
#include <functional>
#include <map>

// Cuts before the first tab; the "&" of the mnemonic stays in.
QString CMenuItemRes::Label() const {
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? text : text.left(tab);
}

// With 検索... before the tab, the tab has index 5 and mid(6) gives "Ctrl+F".
QString CMenuItemRes::KeyHint() const {
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? QString() : text.mid(tab + 1);
}

namespace {

struct Registry {
    std::map<unsigned, CMenuItemRes> menus;
    QStringList errors;
};

// Tries the token as a decimal number first and takes it for a name only when that fails. Parse
// treats 0 as unknown, so a literal 0 is refused too.
unsigned ParseCommandId(const QString& token) {
    bool ok = false;
    const unsigned number = token.toUInt(&ok);
    if (ok)
        return number;
    return CommandIdFromName(token.toStdString());
}

// Counts spaces only: a line indented with a tab counts as unindented.
qsizetype LeadingBlanks(const QString& line) {
    qsizetype blanks = 0;
    while (blanks < line.size() && line[blanks] == QLatin1Char(' '))
        ++blanks;
    return blanks;
}

// One line of a menu source after its fragments are inserted; `origin` is the
// line of the source itself, for error messages.
struct SourceLine {
    QString text;
    qsizetype origin;
};

// Appends the lines of text to out, each indented by `indent` more blanks, with
// every INSERT replaced by its fragment (fragments may insert others, to a
// small depth, so a fragment naming itself is reported instead of looping).
void ExpandLines(const QString& text, const QString& indent, qsizetype origin, int depth,
                 std::vector<SourceLine>& out, const std::function<void(qsizetype, const QString&)>& fail) {
    // Filled on the first call and not changed afterwards, so the text that *it refers to stays
    // valid through the recursion below.
    static const QHash<QString, QString> fragments = [] {
        QHash<QString, QString> h;
        for (const CMenuFragment& f : MenuFragments())
            h.insert(QString::fromLatin1(f.name), QString::fromUtf8(f.text));
        return h;
    }();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const qsizetype at = origin < 0 ? n + 1 : origin;
        const QString& line = lines[n];
        const QString body = line.trimmed();
        if (!body.startsWith(QLatin1String("INSERT "))) {
            out.push_back({indent + line, at});
            continue;
        }
        const QString name = body.mid(7).trimmed();
        // depth is 0 in the menu text itself, so four fragments can be nested and an INSERT inside
        // the fourth is refused.
        const auto it = fragments.constFind(name);
        if (it == fragments.constEnd())
            fail(at, QStringLiteral("unknown fragment ") + name);
        else if (depth >= 4)
            fail(at, QStringLiteral("fragments nested too deeply at ") + name);
        else
            ExpandLines(*it, indent + line.left(LeadingBlanks(line)), at, depth + 1, out, fail);
    }
}

void Parse(const CMenuSource& source, Registry& reg) {
    CMenuItemRes root;
    root.kind = CMenuItemRes::Popup;
    // The open popups: stack[level] receives the items of that indentation.
    std::vector<CMenuItemRes*> stack{&root};
    auto failAt = [&](qsizetype origin, const QString& why) {
        // why goes in last, so a "%1" inside it is not taken for a place to fill.
        reg.errors << QStringLiteral("menu %1 line %2: %3").arg(source.id).arg(origin).arg(why);
    };
    std::vector<SourceLine> lines;
    ExpandLines(QString::fromUtf8(source.text), QString(), -1, 0, lines, failAt);
    for (const SourceLine& sourceLine : lines) {
        const QString& line = sourceLine.text;
        if (line.trimmed().isEmpty())
            continue;
        auto fail = [&](const QString& why) { failAt(sourceLine.origin, why); };
        const qsizetype blanks = LeadingBlanks(line);
        if (blanks % 2 != 0) {
            fail(QStringLiteral("odd indentation"));
            continue;
        }
        const std::size_t level = static_cast<std::size_t>(blanks / 2);
        // Only a popup opens a level, so a line indented below a command or separator ends up
        // here.
        if (level >= stack.size()) {
            fail(QStringLiteral("indented deeper than its popup"));
            continue;
        }
        // Closes the popups deeper than this line. This must come before the push_back below,
        // which can move the parent's items and leave pointers to popups among them dangling; the
        // pointers that stay lead to the parent and its ancestors, which do not move. With four
        // blanks, level is 2 and three entries stay: the root and two popups.
        stack.resize(level + 1);
        const QString body = line.mid(blanks).trimmed();
        const qsizetype space = body.indexOf(QLatin1Char(' '));
        const QString head = space < 0 ? body : body.left(space);
        QString rest = space < 0 ? QString() : body.mid(space + 1).trimmed();
        rest.replace(QLatin1String("\\t"), QLatin1String("\t"));

        CMenuItemRes item;
        if (head == QLatin1String("SEPARATOR")) {
            item.kind = CMenuItemRes::Separator;
        } else if (head == QLatin1String("POPUP")) {
            item.kind = CMenuItemRes::Popup;
            item.text = rest;
            if (rest.isEmpty())
                fail(QStringLiteral("popup without a title"));
        } else {
            QString name = head;
            if (name.startsWith(QLatin1Char('~'))) {
                item.noIcon = true;
                name.remove(0, 1);
            }
            item.id = ParseCommandId(name);
            item.text = rest;
            // A command without an id is left out, while one without a text, or a popup without a
            // title, is reported but kept.
            if (item.id == 0) {
                fail(QStringLiteral("unknown command ") + name);
                continue;
            }
            if (rest.isEmpty())
                fail(QStringLiteral("command without a text"));
        }
        CMenuItemRes* parent = stack.back();
        parent->items.push_back(std::move(item));
        // The address is taken after the push, from the stored copy, because item itself has been
        // moved from.
        if (parent->items.back().kind == CMenuItemRes::Popup)
            stack.push_back(&parent->items.back());
    }
    // emplace keeps the first menu with an id, so the later one is dropped.
    if (!reg.menus.emplace(source.id, std::move(root)).second)
        reg.errors << QStringLiteral("menu %1 defined twice").arg(source.id);
}

const Registry& TheRegistry() {
    // The main sources come first, so theirs stays when a frame source repeats an id.
    static const Registry reg = [] {
        Registry r;
        for (const CMenuSource& s : MainMenuSources())
            Parse(s, r);
        for (const CMenuSource& s : FrameMenuSources())
            Parse(s, r);
        return r;
    }();
    return reg;
}

} // namespace

// The pointer stays good for the rest of the run, since the registry does not change once built.
const CMenuItemRes* LoadMenuRes(unsigned menuId) {
    const Registry& reg = TheRegistry();
    const auto it = reg.menus.find(menuId);
    return it == reg.menus.end() ? nullptr : &it->second;
}

std::vector<unsigned> MenuResIds() {
    std::vector<unsigned> ids;
    for (const auto& [id, menu] : TheRegistry().menus)
        ids.push_back(id);
    return ids;
}

QStringList MenuResErrors() {
    return TheRegistry().errors;
}
