#pragma once
// Every drop target of the program takes what is dropped as a copy, or as a
// link when the source offers only that, and never as a move: the drop
// action goes back to the drag source, and a source that honours a move
// (a file manager, with Shift held or across its own rules) deletes its
// originals afterwards. Velmorak only reads what is dropped.
class QDropEvent;

// Accepts event (a drag enter, a drag move or the drop) as a copy, else as a
// link; ignores it and returns false when the source offers neither.
bool AcceptDropAsCopy(QDropEvent* event);
