#include "debug_session_log.h"

#include <shlwapi.h>
#include <xcgui.h>

#include <cstdint>
#include <cstdio>

#include "host/hook_engine.h"
#include "host/toolkit_text.h"
#include "shell/theme.h"

PROCESS_INFORMATION debuggeeInfo{};
std::string debuggeeName;

namespace {

struct ExceptionName {
    DWORD code;
    const char* text;
};
const ExceptionName exceptionNames[] = {
    {0xC0000005, "触发异常， 程序正在读写一个不可访问的地址。"},
    {0xC000008C, "触发异常， 程序发生数组访问越界。"},
    {0x80000003, "触发断点。"},
    {0x80000002, "触发触发异常， 程序正在读取一个未经对齐的数据。"},
    {0xC000008D, "触发异常， 浮点数操作的操作数是非正常的。。"},
    {0xC000008E, "触发异常， 浮点数除法的除数是 0 。"},
    {0xC000008F, "触发异常， 浮点数操作的结果不能精确表示成小数。"},
    {0xC0000090, "触发异常， 该异常表示不包括在这个表内的其它浮点数异常。"},
    {0xC0000091, "触发异常， 浮点数的指数超过所能表示的最大值。"},
    {0xC0000092, "触发异常， 进行浮点数运算时栈发生溢出或下溢。"},
    {0xC0000093, "触发异常， 浮点数的指数小于所能表示的最小值。"},
    {0xC000001D, "触发异常， 程序企图执行一个无效的指令。"},
    {0xC0000006, "触发异常， 程序访问的内存页不在物理内存中。"},
    {0xC0000094, "触发异常， 整数除法的除数是 0 。"},
    {0xC0000095, "触发异常， 整数操作的结果溢出。"},
    {0xC0000026, "触发异常， 异常处理器返回一个无效的处理。"},
    {0xC0000025, "触发异常， 程序发生一个不可继续执行的异常。"},
    {0xC0000096, "触发异常， 程序企图执行一条当前CPU模式不允许的指令。"},
    {0x80000004, "触发单步。"},
    {0xC00000FD, "触发异常， 堆栈溢出。"},
};

HELE logEdit() {
    HELE edit = elementNamed("outDbugHelpEdit");
    return XC_IsHXCGUI(edit, XC_EDIT) ? edit : nullptr;
}

// Whether a command line's file name is one of the host's compiled temporary
// programs: ".tmp" in it, in any case. A match starts at "." and none of its
// bytes can belong to a double-byte character, so lowering bytes one by one
// is enough.
bool namesTemporaryProgram(std::string name) {
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return name.find(".tmp") != std::string::npos;
}

std::string runLine(const char* what) {
    return "程序 [" + std::to_string(debuggeeInfo.dwProcessId) + "] \"" + debuggeeName + "\" " + what + "。\r\n";
}

}  // namespace

void clearDebugLog() {
    if (HELE edit = logEdit()) {
        XEdit_SetText(edit, toToolkitText("").c_str());
        XEle_RedrawEle(edit, TRUE);
    }
}

void appendDebugLog(const std::string& text) {
    if (HELE edit = logEdit()) {
        XEdit_AddText(edit, toToolkitText(text).c_str());
        XEdit_AutoScroll(edit);
        XEle_RedrawEle(edit, TRUE);
    }
}

std::string exceptionText(DWORD code) {
    for (const ExceptionName& known : exceptionNames)
        if (known.code == code) return known.text;
    return "触发异常， 未记录的错误代码:" + std::to_string(std::int32_t(code)) + "。";
}

std::string exceptionLine(DWORD code, DWORD address) {
    char hex[12];
    std::snprintf(hex, sizeof hex, "%x", unsigned(address));
    return exceptionText(code) + " 目标地址 " + std::to_string(std::int32_t(address)) + " (0x" + hex + ")。\r\n";
}

BOOL WINAPI hookedCreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                                 LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                                 LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                                 LPPROCESS_INFORMATION processInformation) {
    auto real = apiHooks->createProcessA.original<decltype(&CreateProcessA)>();
    BOOL started = real(applicationName, commandLine, processAttributes, threadAttributes, inheritHandles,
                        creationFlags, environment, currentDirectory, startupInfo, processInformation);
    // A program that did not start is no debugging run: what its process
    // information holds then is not its own.
    if (!started || !commandLine || !processInformation) return started;
    std::string name = PathFindFileNameA(commandLine);
    if (!namesTemporaryProgram(name)) return started;
    debuggeeInfo = *processInformation;
    debuggeeName = name;
    clearDebugLog();
    appendDebugLog(runLine("开始调试"));
    setFrameBorders(1);
    return started;
}

BOOL WINAPI hookedWaitForDebugEvent(LPDEBUG_EVENT debugEvent, DWORD milliseconds) {
    auto real = apiHooks->waitForDebugEvent.original<decltype(&WaitForDebugEvent)>();
    BOOL got = real(debugEvent, milliseconds);
    if (got && debugEvent && debugEvent->dwProcessId && debugEvent->dwThreadId && debuggeeInfo.dwProcessId > 0 &&
        debugEvent->dwProcessId == debuggeeInfo.dwProcessId && debugEvent->dwDebugEventCode == EXCEPTION_DEBUG_EVENT) {
        const EXCEPTION_RECORD& raised = debugEvent->u.Exception.ExceptionRecord;
        appendDebugLog(exceptionLine(raised.ExceptionCode, DWORD(reinterpret_cast<UINT_PTR>(raised.ExceptionAddress))));
    }
    return got;
}

BOOL WINAPI hookedDebugActiveProcessStop(DWORD processId) {
    if (processId != 0 && processId == debuggeeInfo.dwProcessId) {
        appendDebugLog(runLine("停止调试"));
        debuggeeInfo.dwProcessId = 0;
        debuggeeName.clear();
        setFrameBorders(0);
    }
    auto real = apiHooks->debugActiveProcessStop.original<decltype(&DebugActiveProcessStop)>();
    return real(processId);
}
