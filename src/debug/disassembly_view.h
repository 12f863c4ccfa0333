// The disassembly view and the look of floating pane windows.
#pragma once

#include <xcgui.h>

#include <string>

// Loads the pane "反汇编显示" with its three-column list "disassemblyList".
void buildDisassemblyView();
// Replaces the list's rows with the listing's lines (CR LF between two): each
// line of exactly three parts joined by "|" becomes a row of its trimmed
// parts, the third lower-cased; other lines are skipped.
void showDisassembly(const std::string& listing);

// Gives a pane's floating window its border, caption and size limits.
void styleFloatingPane(HWINDOW window, HELE pane);
