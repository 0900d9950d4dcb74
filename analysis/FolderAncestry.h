#pragma once
// Which analysis windows follow a file delete in the main window: those whose
// folder and the deleted files' folder lie on one chain of the tree, the one
// being the other or one of its ancestors. A window on a sibling branch
// cannot list the files and is left alone.
class CItemFolder;

// Whether a is b or one of b's ancestors, or b is a or one of a's ancestors
// (by m_Parent). False when either is null.
bool IsOnOneFolderChain(const CItemFolder* a, const CItemFolder* b);
