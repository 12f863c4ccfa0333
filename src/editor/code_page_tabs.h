// The tab bar of the host's open code pages: a label per page, kept in step
// with the host's MDI client in both directions.
#pragma once

#include <windows.h>
#include <xcgui.h>

#include <string>

#include "data/keyed_table.h"

// Host page window to the handle of its label.
extern KeyedTable pageLabels;
// 1 while a page is being destroyed because its label's close button was pressed.
extern LONG closingFromTab;
// The web editor's form; null until the web editor creates it.
extern HWND webEditorForm;
// The procedures the switch bar and the MDI client had before they were subclassed.
extern WNDPROC previousSwitchBarProc;
extern WNDPROC previousMdiClientProc;

// Makes `pageLabels` and gets "codePageTab" ready; once, after the frame layout is loaded.
void prepareCodePageTabBar();

LRESULT CALLBACK switchBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK mdiClientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK pageWindowProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// Gives every subclassed page its own procedure back and empties `pageProcs`.
void releaseCodePages();

void addPageLabel(HWND page);
void updatePageLabel(HWND page, const std::string& title);
void removePageLabel(HWND page);
void selectPageLabel(HWND page);
void markEditorLabels(const std::string& tooltip);
int CALLBACK onLabelCheck(HELE label, BOOL checked, BOOL* handled);
int CALLBACK onTabClose(HELE tabBar, int index, BOOL* handled);

// Runs in place of every GetClientRect of the host process: a code page's
// client area is reported larger, so that the page's own border falls outside it.
BOOL WINAPI hookedGetClientRect(HWND window, LPRECT rect);
// Writes a value where the 4 bytes at `address` are writable memory; elsewhere nothing.
void guardedWrite(LONG* address, LONG value);
