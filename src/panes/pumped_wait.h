// Waiting on a thread that may have to serve messages meanwhile.
#pragma once

#include <windows.h>

enum class WaitUnit { milliseconds = 1, seconds = 1000, minutes = 60000, hours = 3600000 };

// Waits for the time given, dispatching the calling thread's messages as
// they arrive, on a waitable timer of its own.
void waitPumping(int amount, WaitUnit unit = WaitUnit::milliseconds);
// Dispatches the calling thread's pending messages. With `quit`, a WM_QUIT
// met is not dispatched but kept there, for the caller to post again.
void dispatchPendingMessages(MSG* quit = nullptr);
