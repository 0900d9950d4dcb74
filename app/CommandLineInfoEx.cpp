/*
 * Turns the program's arguments into flags and values and, for an unattended run, into a
 * CBackgroundRequest. Both Parse overloads end in ParseParam, which takes one argument at a time
 * and remembers the last switch in m_Switch, so that a following plain argument is stored as that
 * switch's value. The last argument also triggers a clean-up that drops switches lacking their
 * target or folder, so the members are final after Parse returns and GetBackgroundRequest belongs
 * after it. Nothing is reset between runs: one object serves one command line.
 */
#include "app/CommandLineInfoEx.h"

#include "platform/NameBytes.h"

#include <algorithm>
#include <climits>

namespace {

// The switch letters in the order they are tested.
constexpr char kLetters[] = "SERCAPLOFDVX";

// The switch letter of text (upper case), or 0 when text is not one of them.
// Only ASCII letters fold, as the C library's case-blind compare does.
char SwitchLetter(const QString& text) {
    // Tested before the cast to char, which would cut the code to its low byte: U+0153 would
    // become 0x53 and pass for 'S'.
    if (text.size() != 1 || text[0].unicode() > 0x7F)
        return 0;
    char c = static_cast<char>(text[0].unicode());
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    for (const char* p = kLetters; *p; ++p)
        if (*p == c)
            return c;
    return 0;
}

// Leading blanks, an optional sign, then digits up to the first other
// character; no digits give 0 and an overflow gives the limit of int.
int ToLong(const QString& text) {
    // The blanks skipped are the space and U+0009 to U+000D, the set isspace knows in the C
    // locale.
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    long long value = 0;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        // One more than INT_MAX is let through, since a minus sign still makes it a valid INT_MIN:
        // "-2147483648" comes out exact, "2147483648" is clamped to 2147483647 below. Stopping
        // here also keeps value far from overflowing, however many digits follow.
        if (value > static_cast<long long>(INT_MAX) + 1)
            break;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

QString CCommandLineInfoEx::UsageText() {
    const struct {
        const char* syntax;
        const char* text;
    } rows[] = {
        {"-S", "解析結果を保存する（保存先は -V、なければ Velmorak本体の設定に従う）"},
        {"-C コメント", "保存する解析結果にコメントを付ける"},
        {"-V フォルダ", "解析結果の保存先を指定する"},
        {"-E フォルダ", "解析結果をテキストファイル（CSV）にエクスポートする"},
        {"-X [フォルダ;...]", "除外フォルダを指定する（一覧がなければ Velmorak本体の設定）"},
        {"-A n[:m]",
         "解析する階層数（「0」で全階層を解析する）、m が 0 以外なら指定階層数以下のサマリーは取得する"},
        {"-P", "並列処理（CPUが高負荷になります）"},
        {"-L", "シンボリックリンク、マウントポイントの下のファイルはサイズ0として取得する"},
        {"-O", "所有者を取得する"},
        {"-F", "空フォルダを取得しない"},
        {"-R", "解析フォルダが見つからないときはメッセージを表示する"},
        {"-D", "エラーログ（Velmorak.log）を書く"},
        {"-h, --help", "この使い方を表示する"},
        {"--version", "バージョンを表示する"},
    };
    QString usage = QStringLiteral(
        "使い方: velmorak [解析フォルダ] [スイッチ...]\n"
        "-S、-E、-X "
        "のどれかを付けると、画面を表示しないで解析を実行し、解析結果を保存やエクスポートして終了します。\n"
        "スイッチは解析フォルダの後に書きます。-S は /S とも書け、大文字と小文字は区別しません。\n\n");
    for (const auto& row : rows) {
        const QString syntax = QString::fromUtf8(row.syntax);
        // Aligned on a terminal, where these characters take two columns.
        int columns = 0;
        // "-C コメント" has 3 narrow and 4 wide characters, so 3 + 8 = 11 columns, and 9 blanks fill
        // it up to 20. The max keeps one blank after a syntax of 20 columns or more.
        for (QChar c : syntax)
            columns += c.unicode() < 0x80 ? 1 : 2;
        usage += QStringLiteral("  ") + syntax + QString(std::max(1, 20 - columns), u' ') +
                 QString::fromUtf8(row.text) + u'\n';
    }
    usage += QStringLiteral("\n終了ステータス: 0 正常終了、1 解析・保存・エクスポートのどれかに失敗\n");
    return usage;
}

bool CCommandLineInfoEx::SplitSwitch(const QString& arg, QString* text) {
    // "/S" has size 2 and is a switch; "/" and "/home" are not. With "-" the length does not
    // matter, so "-5" is a switch too and cannot be the value of one. "--help" yields "-help",
    // which SwitchLetter does not recognise.
    if (arg.startsWith(u'-') || (arg.size() == 2 && arg[0] == u'/')) {
        *text = arg.mid(1);
        return true;
    }
    return false;
}

void CCommandLineInfoEx::Parse(const QStringList& args) {
    // With the program name alone the loop does not run, so ParseParam's final clean-up is skipped
    // and the members keep their defaults.
    for (qsizetype i = 1; i < args.size(); ++i) {
        QString text;
        const bool isSwitch = SplitSwitch(args[i], &text);
        ParseParam(isSwitch ? text : args[i], isSwitch, i + 1 == args.size());
    }
}

void CCommandLineInfoEx::Parse(int argc, const char* const* argv) {
    QStringList args;
    // argv[0] is copied as well, because the list overload skips its first entry.
    for (int i = 0; i < argc; ++i)
        args.append(platform::NameToQString(argv[i]));
    Parse(args);
}

void CCommandLineInfoEx::ParseParam(const QString& param, bool isSwitch, bool isLast) {
    if (isSwitch) {
        switch (SwitchLetter(param)) {
        case 'S':
            m_Save = true;
            break;
        case 'E':
            m_Export = true;
            break;
        case 'R':
            m_ReportMissing = true;
            break;
        case 'C':
            m_HasComment = true;
            break;
        case 'A':
            m_Analy = true;
            break;
        case 'P':
            m_Parallel = true;
            break;
        case 'L':
            m_NoJunkPoint = true;
            break;
        case 'O':
            m_Owner = true;
            break;
        case 'F':
            m_NoEmptyFolder = true;
            break;
        case 'D':
            m_Log = true;
            break;
        case 'V':
            m_SaveToFolder = true;
            break;
        case 'X':
            m_Exclude = true;
            break;
        default:
            break;
        }
        // Set for unknown switches too, so that a value after one is dropped in the branch below
        // instead of being taken for the target.
        m_Switch = param;
    } else if (m_Switch.isEmpty()) {
        // A trailing double quote is kept: Linux hands arguments over as
        // they were quoted, so a final '"' is part of a real name here.
        m_Target = param;
    } else {
        switch (SwitchLetter(m_Switch)) {
        case 'E':
            m_ExportFolder = param;
            break;
        case 'C':
            m_CommentText = param;
            break;
        case 'A': {
            // "3:1" gives m_AnalyCount 3 and m_AnalySum 1; "3" leaves m_AnalySum as it was. split
            // returns at least one piece, so pieces[0] exists even for an empty value.
            const QStringList pieces = param.split(u':');
            m_AnalyCount = ToLong(pieces[0]);
            if (pieces.size() > 1)
                m_AnalySum = ToLong(pieces[1]);
            break;
        }
        case 'V':
            m_SaveFolder = param;
            break;
        case 'X':
            m_ExcludeFromSettings = false;
            // "/a;/b" appends "1/a" and "1/b". The list is extended, not replaced, so the values
            // of several /X add up, while a second /E or /V value overwrites the first.
            for (const QString& piece : param.split(u';'))
                m_ExcludeList.append(QStringLiteral("1") + piece);
            break;
        default:
            break; // a value of a switch that takes none
        }
    }

    // Has to wait for the last argument, as a switch comes before its value: at "/E" itself the
    // folder is still empty. For "/data /S /E" m_Export is cleared here and m_Save stays set.
    if (isLast) {
        if (m_Target.isEmpty()) {
            m_Save = m_HasComment = m_Export = m_ReportMissing = false;
            m_Parallel = m_NoJunkPoint = m_Owner = m_NoEmptyFolder = m_SaveToFolder = false;
            m_ExportFolder.clear();
        }
        if (m_ExportFolder.isEmpty())
            m_Export = false;
        if (m_SaveFolder.isEmpty())
            m_SaveToFolder = false;
    }
}

// Copies only what the background run takes; m_Parallel, m_Log and m_ReportMissing are not passed
// on. A new switch meant for that run needs a line here besides its cases in ParseParam.
CBackgroundRequest CCommandLineInfoEx::GetBackgroundRequest() const {
    CBackgroundRequest request;
    request.m_Target = GetTargetPath();
    request.m_Save = m_Save;
    request.m_Comment = GetComment();
    request.m_SaveToFolder = m_SaveToFolder;
    request.m_SaveFolder = GetSaveFolder();
    request.m_Export = m_Export;
    request.m_ExportFolder = GetExportFolder();
    request.m_AnalyCount = m_AnalyCount;
    request.m_AnalySum = m_AnalySum;
    request.m_NoJunkPoint = m_NoJunkPoint;
    request.m_NoEmptyFolder = m_NoEmptyFolder;
    request.m_Owner = m_Owner;
    request.m_Exclude = m_Exclude;
    request.m_ExcludeFromSettings = m_ExcludeFromSettings;
    request.m_ExcludeList = m_ExcludeList;
    return request;
}
