// Strings and variants of the simulated platform's automation (oleaut32.dll).
#pragma once

#include <oaidl.h>

SIMAPI BSTR WINAPI SysAllocString(const OLECHAR* text);
SIMAPI BSTR WINAPI SysAllocStringLen(const OLECHAR* text, UINT length);
SIMAPI void WINAPI SysFreeString(BSTR text);
SIMAPI UINT WINAPI SysStringLen(BSTR text);
SIMAPI void WINAPI VariantInit(VARIANT* value);
// Frees a text, releases an object; other values need nothing.
SIMAPI HRESULT WINAPI VariantClear(VARIANT* value);
