// The web editor: a control-less form of the plug-in holding a web view of
// the editor page, placed in the host's MDI client beside its code pages and
// shown by the code page tab bar. The page hands its text back through the
// script function CallSaveFile.
#pragma once

#include <web_engine.h>
#include <windows.h>

#include "web_view_host.h"

// The view of the form.
extern WebViewHost WebEditorView;
// 1 once the engine has reported the end of the page's loading.
extern int pageLoaded;

// Builds the form, the view and the bindings, and starts loading the page.
void createWebEditor();
// Makes the form a child of `window` filling its window rectangle, without repainting.
void placeWebEditor(HWND window);
// Sets the editor's height in the page to the form's height, once the page has loaded.
void fitEditorHeight();

// At unload: forgets the form's window class, removes the keyboard hook and
// frees the script bindings' adapter.
void releaseWebEditor();

// The page's CallSaveFile: writes its argument as UTF-8 to the file named by
// the selected tab label's tooltip.
jsValue WINAPI saveFromPage(jsExecState state);
void WINAPI onPageLoaded(wkeWebView view, void* parameter, const void* url, int result, const void* failure);
