#include "pumped_wait.h"

void dispatchPendingMessages(MSG* quit) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (quit && message.message == WM_QUIT) {
            *quit = message;
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void waitPumping(int amount, WaitUnit unit) {
    HANDLE timer = CreateWaitableTimerA(nullptr, FALSE, nullptr);
    if (!timer) return;
    LARGE_INTEGER due;
    due.QuadPart = -LONGLONG(amount) * LONGLONG(unit) * 10000;  // relative, in 100 ns
    if (SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE))
        while (MsgWaitForMultipleObjects(1, &timer, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1)
            dispatchPendingMessages();
    CloseHandle(timer);
}
