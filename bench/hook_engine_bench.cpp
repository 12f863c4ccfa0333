// What a hook adds to every SendMessageA of the host process: the jump to
// the replacement (on x86-64 through a relay when it lies out of reach) and
// the trampoline back, against the same call unhooked; and installing and
// removing the twelve hooks with other threads running, which are held once
// for each batch.
#include <benchmark/benchmark.h>

#include <atomic>
#include <vector>

#include "host/hook_engine.h"

namespace {

ApiHook sendMessageHook;

LRESULT WINAPI passOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return reinterpret_cast<decltype(&SendMessageA)>(sendMessageHook.trampolineAddress())(window, message, wParam,
                                                                                           lParam);
}

LRESULT CALLBACK answer(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) return LRESULT(wParam + 1);
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND benchWindow() {
    static HWND window = [] {
        WNDCLASSA cls{};
        cls.lpfnWndProc = answer;
        cls.lpszClassName = "HookBenchWindow";
        RegisterClassA(&cls);
        return CreateWindowExA(0, "HookBenchWindow", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                               nullptr);
    }();
    return window;
}

void sendTo(benchmark::State& state) {
    HWND window = benchWindow();
    WPARAM value = 0;
    for (auto _ : state) value = WPARAM(SendMessageA(window, WM_USER, value, 0));
    benchmark::DoNotOptimize(value);
}

void sendMessageUnhooked(benchmark::State& state) { sendTo(state); }

void sendMessageHooked(benchmark::State& state) {
    if (!sendMessageHook.hook("user32.dll", "SendMessageA", reinterpret_cast<const void*>(&passOn))) {
        state.SkipWithError("SendMessageA could not be hooked");
        return;
    }
    sendTo(state);
    sendMessageHook.unhook();
}

}  // namespace

BENCHMARK(sendMessageUnhooked);
BENCHMARK(sendMessageHooked);

namespace {

// The twelve functions the plug-in redirects, each passed on through its trampoline.
ApiHook twelve[12];

template <size_t slot, class Function>
struct PassOn;
template <size_t slot, class Result, class... Parameters>
struct PassOn<slot, Result(WINAPI*)(Parameters...)> {
    static Result WINAPI replacement(Parameters... arguments) {
        return twelve[slot].original<Result(WINAPI*)(Parameters...)>()(arguments...);
    }
};

template <size_t slot, class Function>
HookRequest request(const char* module, const char* name, Function, size_t byteCount = jumpSize) {
    return {&twelve[slot], module, name, reinterpret_cast<const void*>(&PassOn<slot, Function>::replacement),
            byteCount, byteCount != jumpSize};
}

// Other threads of the process that call a hooked function all the time.
struct BusyThreads {
    std::atomic<bool> stop{false};
    std::vector<HANDLE> threads;
    explicit BusyThreads(int count) {
        for (int i = 0; i < count; ++i) threads.push_back(CreateThread(nullptr, 0, &BusyThreads::run, this, 0, nullptr));
    }
    ~BusyThreads() {
        stop = true;
        for (HANDLE thread : threads) {
            WaitForSingleObject(thread, INFINITE);
            CloseHandle(thread);
        }
    }
    static DWORD WINAPI run(LPVOID self) {
        while (!static_cast<BusyThreads*>(self)->stop) benchmark::DoNotOptimize(GetSysColor(COLOR_WINDOW));
        return 0;
    }
};

// Installing the twelve as start-up does and removing them, as two batches,
// with `state.range(0)` other threads running.
void installAndRemoveTwelve(benchmark::State& state) {
    const HookRequest requests[] = {
        request<0>("user32.dll", "GetClientRect", &GetClientRect, 7),
        request<1>("user32.dll", "SendMessageA", &SendMessageA),
        request<2>("user32.dll", "LoadBitmapA", &LoadBitmapA),
        request<3>("gdi32.dll", "SetBkColor", &SetBkColor),
        request<4>("user32.dll", "CreateWindowExA", &CreateWindowExA),
        request<5>("user32.dll", "CreateWindowExW", &CreateWindowExW),
        request<6>("gdi32.dll", "SetTextColor", &SetTextColor),
        request<7>("user32.dll", "GetSysColor", &GetSysColor),
        request<8>("kernel32.dll", "CreateProcessA", &CreateProcessA),
        request<9>("kernel32.dll", "WaitForDebugEvent", &WaitForDebugEvent),
        request<10>("kernel32.dll", "DebugActiveProcessStop", &DebugActiveProcessStop),
        request<11>("gdi32.dll", "TextOutA", &TextOutA),
    };
    ApiHook* all[12];
    for (size_t i = 0; i < 12; ++i) all[i] = &twelve[i];
    BusyThreads others(int(state.range(0)));
    for (auto _ : state) {
        for (int result : hookAll(requests))
            if (result != 1) state.SkipWithError("a hook could not be installed");
        unhookAll(all);
    }
}

}  // namespace

BENCHMARK(installAndRemoveTwelve)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();
