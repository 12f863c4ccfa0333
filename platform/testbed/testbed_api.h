// How the test bed's modules reach each other. On Linux the simulated
// platform library carries the test bed's platform functions and the toolkit
// stand-in; on Windows the toolkit stand-in is XCGUI.dll and the web engine
// stand-in node.dll, each exporting its functions and its inspection interface, and the test bed's platform
// functions are linked into each module that uses them.
#pragma once

#if defined(_WIN32)
#define TESTBED_API
#if defined(TRV_BUILDING_TOOLKIT)
#define TOOLKIT_API extern "C" __declspec(dllexport)
#else
#define TOOLKIT_API extern "C" __declspec(dllimport)
#endif
#if defined(TRV_BUILDING_WEB_ENGINE)
#define WEB_ENGINE_API extern "C" __declspec(dllexport)
#define WEB_ENGINE_EXPORT __declspec(dllexport)
#else
#define WEB_ENGINE_API extern "C" __declspec(dllimport)
#endif
#else
#define TESTBED_API SIMAPI
#define TOOLKIT_API SIMAPI
#define WEB_ENGINE_API SIMAPI
#define WEB_ENGINE_EXPORT
#endif
