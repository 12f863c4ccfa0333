// Lets the web engine call the plug-in's handlers. The engine calls its
// callbacks with the caller removing the arguments; the plug-in's handlers
// (WINAPI) remove their own. On the 32-bit target an adapter is a small
// machine-code stub that pushes the caller's arguments again, calls the
// handler and returns leaving the caller's arguments to the caller. Where
// there is one calling convention (x86-64) the adapter is the handler itself.
#pragma once

#include <windows.h>

class CallbackAdapter {
public:
    // A stub for `handler`, which takes `argumentCount` 32-bit arguments.
    CallbackAdapter(const void* handler, int argumentCount);
    ~CallbackAdapter();
    CallbackAdapter(const CallbackAdapter&) = delete;
    CallbackAdapter& operator=(const CallbackAdapter&) = delete;

    // What the engine is given to call; null when the stub's memory could not be had.
    template <class Callback>
    Callback entry() const {
        return reinterpret_cast<Callback>(reinterpret_cast<void (*)()>(code));
    }
    // The stub's bytes (empty where the adapter is the handler itself).
    const BYTE* bytes() const { return stub; }
    int size() const { return stubSize; }

private:
    const void* code = nullptr;
    BYTE* stub = nullptr;
    int stubSize = 0;
};
