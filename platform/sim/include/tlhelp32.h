// Tool help snapshots of the simulated platform: the threads of its processes.
#pragma once

#include <windows.h>

#define TH32CS_SNAPTHREAD 0x00000004

struct THREADENTRY32 {
    DWORD dwSize;
    DWORD cntUsage;
    DWORD th32ThreadID;
    DWORD th32OwnerProcessID;
    LONG tpBasePri;
    LONG tpDeltaPri;
    DWORD dwFlags;
};
typedef THREADENTRY32* LPTHREADENTRY32;

SIMAPI HANDLE WINAPI CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
SIMAPI BOOL WINAPI Thread32First(HANDLE snapshot, LPTHREADENTRY32 entry);
SIMAPI BOOL WINAPI Thread32Next(HANDLE snapshot, LPTHREADENTRY32 entry);
