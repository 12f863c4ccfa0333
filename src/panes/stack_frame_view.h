// The pane "断点栈堆": the host's call stack on the left, the variables of
// the current frame with their values and types on the right. The frames are
// copied as the host inserts them; the values and types are read by a walk
// over the host's variable tree on a thread of its own, which selects each
// variable in the host tree and reads the host's value and type controls.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

void buildStackFrameView();
// The host inserted a frame into its call-stack tree.
void onStackFrameInserted(const std::string& text, HTREEITEM item);
// The host deleted an item of its call-stack tree: the frame list empties.
void clearStackFrames();
// The host inserted an item into its variable tree: a walk starts on a new
// thread unless one runs. Returns at once.
void startFrameVariableRefresh(HTREEITEM item);
// The walk itself (`item` is not used): only one runs at a time; a call
// while one runs returns at once.
void refreshFrameVariables(HTREEITEM item);
// The host deleted an item of its variable tree; only the whole tree
// (TVI_ROOT or 0) empties the variable list.
void onVariableTreeDeleted(HTREEITEM item);
// A row of the variable list from "name[~|~]value[~|~]type" (UI thread).
void addVariableRow(const std::string& text);
// Waits, serving this thread's messages, until no walk runs; a walk ends
// early once the host is closing.
void stopFrameVariableWalk();
