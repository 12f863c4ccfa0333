// OLE of the simulated platform: the COM objects of objidl.h, automation
// (oleauto.h), and COM for each thread (ole32.dll).
#pragma once

#include <objidl.h>
#include <oleauto.h>

#define CO_E_NOTINITIALIZED ((HRESULT)0x800401F0L)
#define CO_E_CLASSSTRING ((HRESULT)0x800401F3L)
#define RPC_E_CHANGED_MODE ((HRESULT)0x80010106L)

// COM for the calling thread: the first call gives S_OK, later ones S_FALSE;
// each call wants its CoUninitialize.
SIMAPI HRESULT WINAPI CoInitialize(LPVOID reserved);
SIMAPI void WINAPI CoUninitialize();
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (hexadecimal digits in any case).
SIMAPI HRESULT WINAPI CLSIDFromString(LPCOLESTR text, CLSID* id);
