#pragma once
// The empty folders at or below a folder, as the analysis kept the tree
// (files the scan filter left out and excluded folders do not count). Two
// rules, by [Option2] EmptySubFolder:
//   off: a folder with no file directly in it and no subfolder;
//   on:  a folder with no file anywhere below it (m_FileCount 0), whatever
//        subfolders it has; it stands for them, which are not listed.
// Empty means known to be empty: a folder the walk did not list whole (it
// could not be read, a link or mount point it did not enter, below the level
// limit; IsListed) is never one, nor, by the second rule, a folder with such a
// folder below it, nor, by the first, a folder whose counts say it held what
// the tree does not keep. The start folder is tested like any other. The
// order is that of a depth-first walk; the list sorts the rows itself
// (SortEmptyFolderItems).
//
// No window and no shared state; reads the tree, which must not change meanwhile.
#include <vector>

class CItemFolder;

std::vector<CItemFolder*> CollectEmptyFolders(CItemFolder& start, bool noFileBelow);
