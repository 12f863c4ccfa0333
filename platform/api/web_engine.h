// Our declarations of the web engine (node.dll) operations the plug-in uses.
// The engine's functions and the callbacks it makes use the convention in
// which the caller removes the arguments (cdecl). Handles are opaque values
// owned by the engine.
#pragma once

#include <windows.h>

typedef struct WebEngineView* wkeWebView;
typedef struct WebEngineExecState* jsExecState;
// A script value: 64 bits, returned in EDX:EAX on the target.
typedef long long jsValue;

struct wkeRect {
    int x, y, w, h;
};

#if defined(_WIN32)
#define WKE_CALL __cdecl
#else
#define WKE_CALL
#endif

// view, parameter, device context, x, y, width, height
typedef void(WKE_CALL* wkePaintUpdatedCallback)(wkeWebView, void*, HDC, int, int, int, int);
// view, parameter, URL, result, failure reason
typedef void(WKE_CALL* wkeLoadingFinishCallback)(wkeWebView, void*, const void*, int, const void*);
// execution state, the binding's parameter
typedef jsValue(WKE_CALL* jsNativeFunction)(jsExecState, void*);

#if defined(_WIN32)
#define TRV_WKE_API extern "C"
#else
#define TRV_WKE_API SIMAPI
#endif

#define TRV_WKE_FUNCTION(result, name, parameters, arguments) TRV_WKE_API result WKE_CALL name parameters;
#include "web_engine_functions.h"
#undef TRV_WKE_FUNCTION
