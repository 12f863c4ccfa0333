// The web engine functions the plug-in calls, one line each:
// TRV_WKE_FUNCTION(result type, name, (parameters), (arguments)).
// Included by web_engine.h to declare them and by the Windows binding to look
// each one up by name in node.dll on first use. No include guard.

// The engine and its views.
TRV_WKE_FUNCTION(bool, wkeIsInitialize, (), ())
TRV_WKE_FUNCTION(void, wkeInitialize, (), ())
TRV_WKE_FUNCTION(wkeWebView, wkeCreateWebView, (), ())
TRV_WKE_FUNCTION(void, wkeDestroyWebView, (wkeWebView view), (view))
TRV_WKE_FUNCTION(void, wkeSetHandle, (wkeWebView view, HWND window), (view, window))
TRV_WKE_FUNCTION(void, wkeSetUserKeyValue, (wkeWebView view, const char* key, void* value), (view, key, value))
TRV_WKE_FUNCTION(void*, wkeGetUserKeyValue, (wkeWebView view, const char* key), (view, key))
TRV_WKE_FUNCTION(void, wkeSetTransparent, (wkeWebView view, bool transparent), (view, transparent))
TRV_WKE_FUNCTION(void, wkeSetNavigationToNewWindowEnable, (wkeWebView view, bool enable), (view, enable))
TRV_WKE_FUNCTION(void, wkeSetNpapiPluginsEnabled, (wkeWebView view, bool enable), (view, enable))
TRV_WKE_FUNCTION(void, wkeSetDeviceParameter,
                 (wkeWebView view, const char* device, const char* text, int number, float fraction),
                 (view, device, text, number, fraction))

// Callbacks.
TRV_WKE_FUNCTION(void, wkeOnPaintUpdated, (wkeWebView view, wkePaintUpdatedCallback callback, void* parameter),
                 (view, callback, parameter))
TRV_WKE_FUNCTION(void, wkeOnLoadingFinish, (wkeWebView view, wkeLoadingFinishCallback callback, void* parameter),
                 (view, callback, parameter))

// Pages and scripts; the script text is UTF-8.
TRV_WKE_FUNCTION(void, wkeLoadFileW, (wkeWebView view, const WCHAR* path), (view, path))
TRV_WKE_FUNCTION(jsValue, wkeRunJS, (wkeWebView view, const char* script), (view, script))
TRV_WKE_FUNCTION(void, wkeJsBindFunction,
                 (const char* name, jsNativeFunction function, void* parameter, unsigned argumentCount),
                 (name, function, parameter, argumentCount))
TRV_WKE_FUNCTION(int, jsArgCount, (jsExecState state), (state))
TRV_WKE_FUNCTION(jsValue, jsArg, (jsExecState state, int index), (state, index))
TRV_WKE_FUNCTION(const WCHAR*, jsToStringW, (jsExecState state, jsValue value), (state, value))
TRV_WKE_FUNCTION(jsValue, jsUndefined, (), ())

// Size, painting and input.
TRV_WKE_FUNCTION(void, wkeResize, (wkeWebView view, int width, int height), (view, width, height))
TRV_WKE_FUNCTION(void, wkeRepaintIfNeeded, (wkeWebView view), (view))
TRV_WKE_FUNCTION(HDC, wkeGetViewDC, (wkeWebView view), (view))
TRV_WKE_FUNCTION(bool, wkeFireKeyDownEvent, (wkeWebView view, unsigned key, unsigned flags, bool system),
                 (view, key, flags, system))
TRV_WKE_FUNCTION(bool, wkeFireKeyUpEvent, (wkeWebView view, unsigned key, unsigned flags, bool system),
                 (view, key, flags, system))
TRV_WKE_FUNCTION(bool, wkeFireKeyPressEvent, (wkeWebView view, unsigned character, unsigned flags, bool system),
                 (view, character, flags, system))
TRV_WKE_FUNCTION(bool, wkeFireMouseEvent, (wkeWebView view, unsigned message, int x, int y, unsigned flags),
                 (view, message, x, y, flags))
TRV_WKE_FUNCTION(bool, wkeFireMouseWheelEvent, (wkeWebView view, int x, int y, int delta, unsigned flags),
                 (view, x, y, delta, flags))
TRV_WKE_FUNCTION(bool, wkeFireContextMenuEvent, (wkeWebView view, int x, int y, unsigned flags), (view, x, y, flags))
TRV_WKE_FUNCTION(bool, wkeFireWindowsMessage,
                 (wkeWebView view, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result),
                 (view, window, message, wParam, lParam, result))
TRV_WKE_FUNCTION(void, wkeSetFocus, (wkeWebView view), (view))
TRV_WKE_FUNCTION(void, wkeKillFocus, (wkeWebView view), (view))
TRV_WKE_FUNCTION(wkeRect, wkeGetCaretRect, (wkeWebView view), (view))
