#pragma once
// The exports of the compare-find results: a text file (CSV or TSV) with the
// [Option3-T] CompFind columns and a workbook of one sheet ("比較検索結果")
// with the [Option3] CompFind columns. The display mode says which files a
// pair gives: CFIND_SHOW_BOTH two lines (rows), the source's above the
// target's; CFIND_SHOW_SOURCE the source's alone (the added files);
// anything else the target's alone (the deleted files).
//
//   CText text(settings);
//   if (!ExportCompFindText(text, rows, path, mode, separatorKind))
//       AfxMessageBox(text.GetErrorText(), MB_ICONSTOP);
//
// Column ids: 0 name, 1 and 2 the automatic size and size on disk, 3 to 12
// bytes, KB, MB, GB and TB (odd ids the size, even ids the size on disk), 13
// folder, 14 last write, 15 attributes, 16 creation, 17 last access. In the
// workbook's two-row form a pair's cells are coloured over both rows,
// ColCompInc where the source's value is the larger (later), ColCompDec where
// it is the smaller; times only when both are valid.
//
// The rows are read in the order given (the list's); UI thread.
#include <QString>
#include <vector>

class CCompareItemFile;
class CExcel;
class CText;

bool ExportCompFindText(CText& text, const std::vector<CCompareItemFile*>& rows, const QString& path,
                        int mode, int separatorKind);
bool ExportCompFindExcel(CExcel& excel, const std::vector<CCompareItemFile*>& rows, const QString& path,
                         int mode);
