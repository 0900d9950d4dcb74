#pragma once
// Runs the events that are waiting, so that a long job on the UI thread keeps
// the window alive. A quit requested meanwhile is left for the main loop.
void PumpMessages();
// Runs waiting events except user input (repaints, layout), so that a window
// redraws during a job without the user starting something else.
void PumpPaintMessages();
