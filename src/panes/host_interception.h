// Interception of the host's own traffic: inline hooks on the system
// functions it calls, its main window subclassed, and the dispatcher that
// hands every message the host sends to its tool controls to the view that
// mirrors it, then lets the message through unchanged.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "data/keyed_table.h"

// Window handle to the procedure it had before it was subclassed.
extern KeyedTable pageProcs;
extern KeyedTable componentButtonProcs;
extern KeyedTable scrollBarProcs;
// Passes a message on to the procedure `previousProcs` holds for the window
// (DefWindowProcA when it holds none) and gives back its result.
LRESULT callPreviousProc(const KeyedTable& previousProcs, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Messages of the plug-in's own to the host main window.
constexpr UINT startPageMessage = 99999;
constexpr UINT disasmTextMessage = 89963;
constexpr UINT refitCodeViewMessage = 89757;

void installHostInterception();
// Runs in place of every SendMessageA of the host process.
LRESULT WINAPI HostMessageDispatcher(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// An item the host put into one of its trees: what its request said, and the
// handle the host's tree gave the item.
struct TreeInsertion {
    std::string text;
    HTREEITEM parent;
    int image;
    HTREEITEM item;
};
// Makes the host's TVM_INSERTITEMA first, then tells `mirror` of the item with
// its new handle; returns the host's result unchanged.
LRESULT captureTreeInsertion(HWND tree, WPARAM wParam, LPARAM lParam, void (*mirror)(const TreeInsertion&));

// The real SendMessageA, past the hook.
LRESULT realSendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
