#pragma once
// The spreadsheet export of the main window while a comparison is shown: the
// compare folder sheet ("比較フォルダ", the child pairs of the pair and the
// "<Files>" pair of its own files) and the compare file sheet ("比較ファイル",
// its file pairs), each written when its layout ([Option3] CompFolder,
// CompFile) has an enabled column, by the common sheet sequence of CExcel.
//
// Every pair takes two rows, the source (比較元) above the target (比較先).
// The name columns show the present side's text in both rows; every other
// column shows each side's own value in its row (empty for a missing side).
// The font colour of a pair's cell covers both its rows: ColCompInc for a
// source-only pair or a larger (later) source value, ColCompDec for a
// target-only pair or a larger target value, none for equal values and in the
// name columns of a pair with both sides.
//
//   CExcel excel(settings);
//   if (!ExportCompFolderFile(excel, pair, path, frame->m_PerDisp))
//       AfxMessageBox(excel.GetErrorText(), MB_ICONSTOP);
//
// The pairs are read in the order their vectors hold (the compare lists keep
// them sorted as shown). UI thread, like every export.
#include <QString>

class CExcel;
class CCompareItemFolder;

// basis: the PERDISP_* of the folder sheet's percentages; the file sheet's
// percentage is always a side's share of that side's files of the pair.
bool ExportCompFolderFile(CExcel& excel, const CCompareItemFolder* pair, const QString& path, int basis);
