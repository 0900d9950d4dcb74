// Keys of the option pages: the export folders of [Save], [Option1],
// [Option2] and the confirmations of [Confirm].
#include "IniRegistry.h"

namespace {
using D = CIniData;
} // namespace

void AddOptionKeys(std::vector<CIniKey>& rows) {
    CIniTable save(rows, IniSection::Save);
    // These keys are matched whole, so EXCEL does not catch EXCELEXT or EXCELEXTFILE. Without a
    // default argument the text starts empty, and an empty text is still passed to the writer.
    save.Text<&D::m_EXCEL>(u"EXCEL");
    save.Text<&D::m_EXCELEXT>(u"EXCELEXT");
    save.Text<&D::m_EXCELEXTFILE>(u"EXCELEXTFILE");
    save.Text<&D::m_EXCELPERIOD>(u"EXCELPERIOD");
    save.Text<&D::m_EXCELPERIODFILE>(u"EXCELPERIODFILE");
    save.Text<&D::m_EXCELRNK>(u"EXCELRNK");
    save.Text<&D::m_EXCELDIRRNK>(u"EXCELDIRRNK");
    save.Text<&D::m_EXCELDIRRNKFILE>(u"EXCELDIRRNKFILE");
    save.Text<&D::m_EXCELDIREMPTY>(u"EXCELDIREMPTY");
    save.Text<&D::m_EXCELFIND>(u"EXCELFIND");
    save.Text<&D::m_EXCELCAPACITY>(u"EXCELCAPACITY");
    save.Text<&D::m_EXCELCOMPFIND>(u"EXCELCOMPFIND");
    save.Text<&D::m_TEXT>(u"TEXT");
    save.Text<&D::m_TEXTEXT>(u"TEXTEXT");
    save.Text<&D::m_TEXTEXTFILE>(u"TEXTEXTFILE");
    save.Text<&D::m_TEXTPERIOD>(u"TEXTPERIOD");
    save.Text<&D::m_TEXTPERIODFILE>(u"TEXTPERIODFILE");
    save.Text<&D::m_TEXTRNK>(u"TEXTRNK");
    save.Text<&D::m_TEXTDIRRNK>(u"TEXTDIRRNK");
    save.Text<&D::m_TEXTDIRRNKFILE>(u"TEXTDIRRNKFILE");
    save.Text<&D::m_TEXTDIREMPTY>(u"TEXTDIREMPTY");
    save.Text<&D::m_TEXTFIND>(u"TEXTFIND");
    save.Text<&D::m_TEXTCAPACITY>(u"TEXTCAPACITY");
    save.Text<&D::m_TEXTCOMPFIND>(u"TEXTCOMPFIND");
    save.Int<&D::m_TEXTCODE>(u"TEXTCODE", 0);

    // Reading finds these rows by name, so their order matters for the written file alone; moving
    // a row moves its line.
    CIniTable general(rows, IniSection::Option1);
    general.Int<&D::m_Startup>(u"Startup", 0);
    general.Int<&D::m_AnalyzeDone>(u"AnalyzeDone", 0);
    general.Int<&D::m_AnalyzeDoneSave>(u"AnalyzeDoneSave", 0);
    general.Int<&D::m_ExplorerTree>(u"ExplorerTree", 1);
    general.Int<&D::m_CopyFullPath>(u"CopyFullPath", 0);
    general.Int<&D::m_CopyHeader>(u"CopyHeader", 0);
    general.Int<&D::m_NoJunkPoint>(u"NoJunkPoint", 1);
    general.Int<&D::m_RemainTime>(u"RemainTime", 0);
    general.Int<&D::m_Parallel>(u"Parallel", 0);
    general.Int<&D::m_ParallelComp>(u"ParallelComp", 0);
    general.Text<&D::m_SavePath>(u"SavePath");
    general.Int<&D::m_DoubleStart>(u"DoubleStart", 1);
    general.Int<&D::m_Owner>(u"Owner", 0);
    general.Int<&D::m_NoEmptyFolder>(u"NoEmptyFolder", 0);
    general.Int<&D::m_AnalyCount>(u"AnalyCount", 0);
    general.Int<&D::m_AnalySum>(u"AnalySum", 0);
    general.Int<&D::m_DeleteRecycle>(u"DeleteRecycle", 0);

    CIniTable display(rows, IniSection::Option2);
    // Written in pairs: ColGraph1, ColFrame1, ColGraph2, ...
    for (int i = 0; i < 10; ++i) {
        // The index becomes a key number one higher: i = 0 is ColGraph1 and i = 9 is ColGraph10.
        // These are ten exact names, not a numbered family, so a ColGraph11 line finds no row and
        // is dropped. Raising the loop limit beyond the array's size stops the program with qFatal
        // when the table is first built.
        display.IntElement<&D::m_ColGraph>(u"ColGraph", i, 0x00FF00);
        // Adding both rows in one pass gives the paired order; two IntArray calls would put all
        // ColGraph lines before the first ColFrame line.
        display.IntElement<&D::m_ColFrame>(u"ColFrame", i, 0);
    }
    display.Int<&D::m_FigureEnd>(u"FigureEnd", 1);
    display.Int<&D::m_FolderTreeInfo>(u"FolderTreeInfo", 1);
    display.Int<&D::m_DefIcon>(u"DefIcon", 0);
    display.Int<&D::m_UpSelected>(u"UpSelected", 0);
    display.Int<&D::m_DefaultSort>(u"DefaultSort", 0);
    // The hexadecimal form exists in the source only. The members are plain ints, so 0x0000FF is
    // held as 255 and 0x808080 as 8421504.
    display.Int<&D::m_ColCompInc>(u"ColCompInc", 0x0000FF);
    display.Int<&D::m_ColCompDec>(u"ColCompDec", 0x808080);
    display.Int<&D::m_ColComp2Back>(u"ColComp2Back", 0xFFE1FF);
    display.Int<&D::m_Tooltip>(u"Tooltip", 0);
    display.Int<&D::m_EmptySubFolder>(u"EmptySubFolder", 0);

    // Declared with the options but written much later: IniSection places Confirm after Exclude,
    // behind the lists and conditions.
    CIniTable confirm(rows, IniSection::Confirm);
    confirm.Int<&D::m_Drive>(u"Drive", 1);
    confirm.Int<&D::m_Comment>(u"Comment", 1);
}
