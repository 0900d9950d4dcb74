/*
 * Loads a whole workbook into plain structs that a test can then query. ReadBook opens the zip,
 * takes the sheet names from the workbook part, and passes the styles part to ReadStyles and one
 * part per sheet to ReadSheet. Both make a single forward pass over the XML and fill the Book or
 * Sheet they are given. A cell keeps just a style index, which Book::StyleOf turns into a Style.
 * Cell texts stay as the file has them: a test applies Decoded or SameNumber itself.
 */
#pragma once
// Reads back what an .xlsx file holds, for the export tests: the sheets in
// workbook order with their cells (value, type, style), frozen pane,
// selection, column widths and whether a formula appears anywhere, and the
// cell styles (number format, alignment, font colour, border sides). The zip
// is read with the writer's own reader (export/ZipReader.h), the XML with
// QXmlStreamReader. Header-only.
#include "export/ZipReader.h"

#include <QString>
#include <QXmlStreamReader>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace xlsxtest {

// One cell as its c element gives it. style is an index into Book::xfs, and stays 0 when the
// element names none.
struct Cell {
    QString type;  // "" (a number), "inlineStr", "s", "str", ...
    QString value; // the number's text, or the inline string
    int style = 0;
    bool formula = false;
};

// One cellXfs entry with its font, border and number format ids already resolved. ReadStyles also
// uses the type as a holder for the four sides of a border.
struct Style {
    QString numFmt = QStringLiteral("General");
    QString horizontal;               // "right" or empty
    QString color;                    // the font's "FFRRGGBB", empty for the theme colour
    QString left, top, right, bottom; // border styles, "thin" or empty
};

// One worksheet. A sheet without a pane element keeps both splits at 0 and the pane texts empty.
struct Sheet {
    QString name;
    QString dimension;
    std::map<QString, Cell> cells; // by reference, "B3"
    int xSplit = 0, ySplit = 0;
    QString paneState, topLeftCell;
    bool tabSelected = false;
    std::map<int, double> widths; // column (from 1) -> width
    int rows = 0;                 // <row> elements
    // True as soon as one f element is met, so a test can rule out formulas without going through
    // the cells.
    bool hasFormula = false;
};

// The result of ReadBook. Find and At return pointers into the book or sheet they search, so keep
// that object alive and unchanged while using them; both give null when nothing matches.
struct Book {
    // True once the zip is open and the workbook part and each listed sheet's part have been read.
    // A missing styles part leaves it true, with xfs empty.
    bool ok = false;
    std::vector<Sheet> sheets;
    // In file order, because Cell::style counts by position.
    std::vector<Style> xfs;
    QString activeTab;

    const Sheet* Find(const QString& name) const {
        for (const Sheet& s : sheets)
            if (s.name == name)
                return &s;
        return nullptr;
    }
    static const Cell* At(const Sheet& sheet, const QString& ref) {
        auto it = sheet.cells.find(ref);
        return it == sheet.cells.end() ? nullptr : &it->second;
    }
    Style StyleOf(const Sheet& sheet, const QString& ref) const {
        const Cell* cell = At(sheet, ref);
        // A cell that is not in the file counts as style 0, and an index outside xfs gives a
        // default Style, so a test may ask about any reference.
        const int s = cell ? cell->style : 0;
        return s >= 0 && size_t(s) < xfs.size() ? xfs[size_t(s)] : Style{};
    }
};

// A cell text as the spreadsheet reads it: "_xHHHH_" stands for the
// character HHHH (so "_x005F_" for "_").
inline QString Decoded(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An escape takes seven characters, from i to i + 6, so the last of them must still lie
        // inside the text.
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            const uint code = text.mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out += QChar(char16_t(code));
                // With the loop's own step this passes the whole escape, and the character
                // produced is not scanned again: "_x005F_x000D_" gives "_" and then the plain
                // "x000D_", that is "_x000D_".
                i += 6;
                continue;
            }
        }
        // Anything else, also an underscore whose four characters are no hex number, is copied as
        // it stands.
        out += text[i];
    }
    return out;
}

// Whether a number cell's text raw is the number a test expects: a date and
// time serial to within rounding, every other number as the very double the
// expected decimal reads as, so that a neighbour of the figure shown (0.45 /
// 100 = 0.004500000000000001 beside "0.45%") does not pass. (The writer
// prints 16 digits: 0.9955 may stand as "0.9955000000000001", which reads
// back as 0.9955 exactly.)
inline bool SameNumber(const QString& raw, const QString& expected, const QString& numFmt) {
    // A "y" in the format marks a date. Serials count days, so 1e-9 allows a difference of about
    // 0.09 milliseconds.
    if (numFmt.contains(u'y'))
        return std::abs(raw.toDouble() - expected.toDouble()) < 1e-9;
    return raw.toDouble() == expected.toDouble();
}

// Number formats that a file uses by id without declaring them. An id not listed here comes back
// as a visible marker, such as "builtin:14", so a comparison shows which id was met.
inline QString BuiltInFormat(int id) {
    switch (id) {
    case 0:
        return QStringLiteral("General");
    case 1:
        return QStringLiteral("0");
    case 2:
        return QStringLiteral("0.00");
    case 3:
        return QStringLiteral("#,##0");
    case 4:
        return QStringLiteral("#,##0.00");
    case 9:
        return QStringLiteral("0%");
    case 10:
        return QStringLiteral("0.00%");
    case 11:
        return QStringLiteral("0.00E+00");
    case 49:
        return QStringLiteral("@");
    default:
        return QStringLiteral("builtin:%1").arg(id);
    }
}

// Resolves each xf as it is met, which relies on number formats, fonts and borders standing before
// cellXfs, as they do in the order the format prescribes.
inline void ReadStyles(const std::string& xml, Book& book) {
    QXmlStreamReader r(QByteArray::fromStdString(xml));
    std::map<int, QString> formats;
    std::vector<QString> fontColors;
    std::vector<Style> borders;
    // The last of the four containers entered. cellStyleXfs is among them so that its xf elements
    // are not taken for cell styles, which would shift the indexes.
    QString section;
    Style border;
    while (!r.atEnd()) {
        r.readNext();
        const QString name = r.name().toString();
        // A border is complete at its end tag, so this comes before end elements are skipped
        // below. An empty border element reports an end too and keeps its place in the list.
        if (r.isEndElement() && name == QStringLiteral("border"))
            borders.push_back(border);
        if (!r.isStartElement())
            continue;
        const auto a = r.attributes();
        if (name == QStringLiteral("numFmt")) {
            formats[a.value(QStringLiteral("numFmtId")).toInt()] =
                a.value(QStringLiteral("formatCode")).toString();
        } else if (name == QStringLiteral("fonts") || name == QStringLiteral("borders") ||
                   name == QStringLiteral("cellXfs") || name == QStringLiteral("cellStyleXfs")) {
            section = name;
        } else if (name == QStringLiteral("font") && section == QStringLiteral("fonts")) {
            // One entry per font, even without a colour, so that positions match fontId.
            fontColors.emplace_back();
        } else if (name == QStringLiteral("color") && section == QStringLiteral("fonts") &&
                   !fontColors.empty()) {
            // The section check keeps out the color elements inside borders. A theme colour has no
            // rgb attribute and leaves the text empty.
            fontColors.back() = a.value(QStringLiteral("rgb")).toString();
        } else if (name == QStringLiteral("border") && section == QStringLiteral("borders")) {
            border = Style{};
        } else if (section == QStringLiteral("borders") &&
                   (name == QStringLiteral("left") || name == QStringLiteral("right") ||
                    name == QStringLiteral("top") || name == QStringLiteral("bottom"))) {
            const QString style = a.value(QStringLiteral("style")).toString();
            (name == QStringLiteral("left")    ? border.left
             : name == QStringLiteral("right") ? border.right
             : name == QStringLiteral("top")   ? border.top
                                               : border.bottom) = style;
        } else if (name == QStringLiteral("xf") && section == QStringLiteral("cellXfs")) {
            Style s;
            const int fmt = a.value(QStringLiteral("numFmtId")).toInt();
            // Formats declared in the file come first, then the built-in ones: an undeclared id 10
            // gives "0.00%".
            s.numFmt = formats.count(fmt) ? formats[fmt] : BuiltInFormat(fmt);
            const int font = a.value(QStringLiteral("fontId")).toInt();
            if (font >= 0 && size_t(font) < fontColors.size())
                s.color = fontColors[size_t(font)];
            const int b = a.value(QStringLiteral("borderId")).toInt();
            if (b >= 0 && size_t(b) < borders.size()) {
                s.left = borders[size_t(b)].left;
                s.right = borders[size_t(b)].right;
                s.top = borders[size_t(b)].top;
                s.bottom = borders[size_t(b)].bottom;
            }
            book.xfs.push_back(s);
        } else if (name == QStringLiteral("alignment") && section == QStringLiteral("cellXfs") &&
                   !book.xfs.empty()) {
            // alignment is a child of xf, so it belongs to the entry pushed last.
            book.xfs.back().horizontal = a.value(QStringLiteral("horizontal")).toString();
        }
    }
}

// Gathers a cell between its start and end tags, since the value and formula are child elements
// that arrive after the attributes.
inline void ReadSheet(const std::string& xml, Sheet& sheet) {
    QXmlStreamReader r(QByteArray::fromStdString(xml));
    QString ref;
    Cell cell;
    bool inCell = false;
    while (!r.atEnd()) {
        r.readNext();
        const QString name = r.name().toString();
        if (r.isEndElement() && name == QStringLiteral("c")) {
            // Stored at the end tag, when the children have been seen. A cell without content gets
            // an entry too, with an empty value.
            sheet.cells[ref] = cell;
            inCell = false;
        }
        if (!r.isStartElement())
            continue;
        const auto a = r.attributes();
        if (name == QStringLiteral("dimension")) {
            sheet.dimension = a.value(QStringLiteral("ref")).toString();
        } else if (name == QStringLiteral("sheetView")) {
            sheet.tabSelected = a.value(QStringLiteral("tabSelected")) == QStringLiteral("1");
        } else if (name == QStringLiteral("pane")) {
            sheet.xSplit = a.value(QStringLiteral("xSplit")).toInt();
            sheet.ySplit = a.value(QStringLiteral("ySplit")).toInt();
            sheet.paneState = a.value(QStringLiteral("state")).toString();
            sheet.topLeftCell = a.value(QStringLiteral("topLeftCell")).toString();
        } else if (name == QStringLiteral("col")) {
            const int min = a.value(QStringLiteral("min")).toInt(),
                      max = a.value(QStringLiteral("max")).toInt();
            // One col element can cover a range: min 2 and max 4 set the width of columns 2, 3 and
            // 4.
            for (int c = min; c <= max; ++c)
                sheet.widths[c] = a.value(QStringLiteral("width")).toDouble();
        } else if (name == QStringLiteral("row")) {
            ++sheet.rows;
        } else if (name == QStringLiteral("c")) {
            inCell = true;
            ref = a.value(QStringLiteral("r")).toString();
            // Starts afresh, so that no value or formula mark carries over from the cell before.
            cell = Cell{};
            cell.type = a.value(QStringLiteral("t")).toString();
            cell.style = a.value(QStringLiteral("s")).toInt();
        } else if (inCell && (name == QStringLiteral("v") || name == QStringLiteral("t"))) {
            // Takes the number in v as well as the inline string's t. inCell keeps out elements of
            // those names elsewhere in the sheet.
            cell.value = r.readElementText();
            if (r.isEndElement() && r.name() == QStringLiteral("c")) {
                sheet.cells[ref] = cell;
                inCell = false;
            }
        } else if (name == QStringLiteral("f")) {
            cell.formula = true;
            sheet.hasFormula = true;
        }
    }
}

// Gives up at the first part it needs and cannot read. What was gathered until then is still
// returned, so check ok before relying on the sheets.
inline Book ReadBook(const std::string& path) {
    Book book;
    excel::CZipReader zip;
    if (zip.Open(path) != 0)
        return book;
    std::string xml;
    if (!zip.ReadAll("xl/workbook.xml", xml))
        return book;
    QXmlStreamReader r(QByteArray::fromStdString(xml));
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QStringLiteral("sheet")) {
            Sheet s;
            s.name = r.attributes().value(QStringLiteral("name")).toString();
            book.sheets.push_back(s);
        } else if (r.isStartElement() && r.name() == QStringLiteral("workbookView")) {
            book.activeTab = r.attributes().value(QStringLiteral("activeTab")).toString();
        }
    }
    if (zip.ReadAll("xl/styles.xml", xml))
        ReadStyles(xml, book);
    for (size_t i = 0; i < book.sheets.size(); ++i) {
        // The part name comes from the position, sheet1.xml for index 0, and not from the
        // workbook's relationships. This needs a writer that numbers its parts in workbook order.
        if (!zip.ReadAll("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", xml))
            return book;
        ReadSheet(xml, book.sheets[i]);
    }
    book.ok = true;
    return book;
}

} // namespace xlsxtest
