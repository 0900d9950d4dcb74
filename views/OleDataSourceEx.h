#pragma once
// Dragging folders and files of the analysis tree between the program's own
// windows: the folder tree and the lists are the sources, the capacity window
// is the target.
//
// COleDataSourceEx holds the three lists of one drag:
//   m_Folders      folders taken with all their subfolders
//   m_FolderFiles  folders of which only their own files are taken
//   m_Files        files
// DoDragDrop writes them into one block under this process's private MIME type
// (platform/DragFormat.h) when the drag starts, while the nodes are surely
// alive, and runs the modal drag with copy as the only action.
//
// The block names each node by its full path (the name bytes) with its
// address as a hint, little-endian:
//   "VMKDRAG1", u64 A, u64 B, u64 C, then A + B + C entries, the lists in order;
//   entry: u64 address, u32 n, n bytes of the folder's full path (a file: of its
//   folder's), u32 m, m bytes of the file's name (0 for a folder).
// A receiver never takes an address on trust: ReadDragPayload resolves every
// entry in the tree it shows and drops what is not there any more (a drop can
// arrive after the tree changed: the drag runs an event loop).
//
// UI thread only.
#include <QByteArray>
#include <vector>

class CItemFile;
class CItemFolder;
class QMimeData;
class QWidget;

struct COleDataSourceEx {
    std::vector<CItemFolder*> m_Folders;
    std::vector<CItemFolder*> m_FolderFiles;
    std::vector<CItemFile*> m_Files;

    bool IsEmpty() const { return m_Folders.empty() && m_FolderFiles.empty() && m_Files.empty(); }
    // The block above; empty when all three lists are.
    QByteArray Render() const;
};

// The drag data of a payload (the private format only); null for empty lists.
QMimeData* MakeDragData(const COleDataSourceEx& data);

// Runs the modal drag of data from source (copy only). False, and no drag,
// when all three lists are empty.
bool DoDragDrop(QWidget* source, const COleDataSourceEx& data);

// Whether mime carries a payload of this process.
bool HasDragPayload(const QMimeData* mime);

// Reads the payload of mime and resolves each entry below root, the top
// folder of the tree the receiver works on: a folder by its full path, a file
// by its folder's path and its name (a file of that folder at the recorded
// address first, else the first of that name). Entries that do not resolve
// are left out. False when mime has no payload of this process, the block is
// damaged, or nothing resolved.
bool ReadDragPayload(const QMimeData* mime, CItemFolder& root, COleDataSourceEx& out);
