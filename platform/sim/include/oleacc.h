// Objects handed between windows as message results (oleacc.dll).
#pragma once

#include <ole2.h>

SIMAPI LRESULT WINAPI LresultFromObject(REFIID iid, WPARAM wParam, LPUNKNOWN object);
SIMAPI HRESULT WINAPI ObjectFromLresult(LRESULT result, REFIID iid, WPARAM wParam, void** object);
