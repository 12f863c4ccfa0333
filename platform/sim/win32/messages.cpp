// Messages: per-thread queues, sends served by the owner thread while it
// pumps, posts, the message loop and the waits that pump.
#include <algorithm>

#include "sim_state.h"

namespace trvsim {

namespace {

constexpr DWORD simProcessId = 0x1F40;

thread_local std::shared_ptr<ThreadQueue> ownQueue;

bool matches(const MSG& m, HWND window, UINT first, UINT last) {
    if (window && m.hwnd != window) return false;
    if (first == 0 && last == 0) return true;
    return m.message >= first && m.message <= last;
}

}  // namespace

ThreadQueue& currentQueue() {
    if (!ownQueue) {
        auto& s = state();
        auto queue = std::make_shared<ThreadQueue>();
        queue->threadId = s.nextThreadId;
        queue->processId = simProcessId;
        s.nextThreadId += 4;
        s.queues[queue->threadId] = queue;
        queue->thread = std::make_shared<ThreadObject>();
        queue->thread->threadId = queue->threadId;
        ownQueue = queue;
        startHoldableThread(queue->thread);
    }
    return *ownQueue;
}

// A thread made by CreateThread takes the queue prepared with its identifier.
void adoptQueue(std::shared_ptr<ThreadQueue> queue) { ownQueue = std::move(queue); }

// The calling thread now stands for another process (Notepad).
void setCurrentProcess(DWORD processId) {
    std::lock_guard<std::mutex> held(state().lock);
    currentQueue().processId = processId;
}

void retireCurrentQueue() {
    destroyThreadWindows();
    std::lock_guard<std::mutex> held(state().lock);
    ThreadQueue& queue = currentQueue();
    queue.alive = false;
    for (SentMessage* waiting : queue.sent) waiting->done = true;  // the sender gets 0
    queue.sent.clear();
    state().queues.erase(queue.threadId);
    state().changed.notify_all();
}

LRESULT callProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC procedure;
    {
        std::lock_guard<std::mutex> held(state().lock);
        Window* w = findWindow(window);
        if (!w) {
            setLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        procedure = w->procedure;
    }
    return procedure(window, message, wParam, lParam);
}

void serveSentMessages(std::unique_lock<std::mutex>& held, ThreadQueue& queue) {
    while (!queue.sent.empty()) {
        SentMessage* m = queue.sent.front();
        queue.sent.pop_front();
        held.unlock();
        LRESULT result = callProcedure(m->window, m->message, m->wParam, m->lParam);
        held.lock();
        m->result = result;
        m->done = true;
        state().changed.notify_all();
    }
}

// Waits on the lock's condition until the deadline or the next due timer.
void waitChanged(std::unique_lock<std::mutex>& held, Clock::time_point deadline) {
    if (deadline == Clock::time_point::max())
        state().changed.wait(held);
    else
        state().changed.wait_until(held, deadline);
}

namespace {

// Sends the message and gives whether it was answered, with the answer. A
// message sent to another thread that it has not taken by the deadline is
// withdrawn (ERROR_TIMEOUT); once taken, its answer is waited for. Unless
// `block`, the sender serves what other threads send to it meanwhile.
bool deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Clock::time_point deadline, bool block,
             LRESULT& answer) {
    std::unique_lock<std::mutex> held(state().lock);
    Window* w = findWindow(window);
    if (!w) {
        setLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    ThreadQueue& own = currentQueue();
    if (w->threadId == own.threadId) {
        WNDPROC procedure = w->procedure;
        held.unlock();
        answer = procedure(window, message, wParam, lParam);
        return true;
    }
    auto owner = state().queues.find(w->threadId);
    if (owner == state().queues.end() || !owner->second->alive) return false;
    SentMessage m{window, message, wParam, lParam};
    std::deque<SentMessage*>& queue = owner->second->sent;
    queue.push_back(&m);
    state().changed.notify_all();
    while (!m.done) {
        if (!block) serveSentMessages(held, own);
        if (m.done) break;
        auto waiting = std::find(queue.begin(), queue.end(), &m);
        if (waiting != queue.end() && Clock::now() >= deadline) {
            queue.erase(waiting);  // not taken yet: it never will be
            setLastError(ERROR_TIMEOUT);
            return false;
        }
        waitChanged(held, waiting != queue.end() ? deadline : Clock::time_point::max());
    }
    answer = m.result;
    return true;
}

}  // namespace

LRESULT sendInternal(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT answer = 0;
    deliver(window, message, wParam, lParam, Clock::time_point::max(), false, answer);
    return answer;
}

bool takePosted(ThreadQueue& queue, MSG* out, HWND window, UINT first, UINT last, bool remove) {
    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
        if (!matches(*it, window, first, last)) continue;
        if (out) *out = *it;
        if (remove) queue.posted.erase(it);
        return true;
    }
    return false;
}

// Whether the window and all its ancestors are shown.
bool shownOnScreen(const Window& w) {
    for (const Window* at = &w; at && at->handle != desktopWindow(); at = findWindow(at->parent))
        if (!(at->style & WS_VISIBLE)) return false;
    return true;
}

// WM_PAINT for a shown window of this thread that needs painting, once its
// queue holds nothing else; the window counts as painted from then on.
bool takePaint(const ThreadQueue& queue, MSG* out, HWND window, UINT first, UINT last, bool remove) {
    if (first != 0 || last != 0) {
        if (WM_PAINT < first || WM_PAINT > last) return false;
    }
    for (auto& [handle, w] : state().windows) {
        if (!w->needsPaint || w->threadId != queue.threadId || !shownOnScreen(*w)) continue;
        Window* first = w.get();  // parents paint before their children
        for (Window* at = findWindow(w->parent); at && at->handle != desktopWindow(); at = findWindow(at->parent))
            if (at->needsPaint && at->threadId == queue.threadId) first = at;
        if (window && first->handle != window) continue;
        if (out) *out = {first->handle, WM_PAINT, 0, 0, GetTickCount(), {0, 0}};
        if (remove) first->needsPaint = false;
        return true;
    }
    return false;
}

bool hasPaint(const ThreadQueue& queue) { return takePaint(queue, nullptr, nullptr, 0, 0, false); }

SIMAPI void pumpMessages(DWORD milliseconds) {
    auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    MSG m;
    auto serve = [&m] {
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    };
    do {
        serve();
        std::unique_lock<std::mutex> held(state().lock);
        ThreadQueue& own = currentQueue();
        if (own.sent.empty() && own.posted.empty() && !hasPaint(own)) waitChanged(held, deadline);
    } while (Clock::now() < deadline);
    serve();
}

}  // namespace trvsim

using namespace trvsim;

SIM_HOOKABLE(REALIGNING, LRESULT, SendMessageA)(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return sendInternal(window, message, wParam, lParam);
}

// Hung owners are not told apart: every owner that does not take the message
// in time times out.
SIMAPI LRESULT WINAPI SendMessageTimeoutA(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                                          UINT timeout, DWORD_PTR* result) {
    if (flags & ~UINT(SMTO_ABORTIFHUNG | SMTO_BLOCK)) notSimulated("SendMessageTimeoutA with these flags");
    LRESULT answer = 0;
    if (!deliver(window, message, wParam, lParam, Clock::now() + std::chrono::milliseconds(timeout), flags & SMTO_BLOCK,
                 answer))
        return 0;
    if (result) *result = DWORD_PTR(answer);
    return 1;
}

SIMAPI UINT WINAPI RegisterWindowMessageA(LPCSTR name) {
    if (!name || !*name) {
        setLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    static std::map<std::string, UINT> registered;
    std::lock_guard<std::mutex> held(state().lock);
    auto [at, added] = registered.try_emplace(lowerCase(name), UINT(0xC000 + registered.size()));
    return at->second;
}

SIMAPI BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    std::lock_guard<std::mutex> held(state().lock);
    DWORD threadId;
    if (window) {
        Window* w = findWindow(window);
        if (!w) {
            setLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        threadId = w->threadId;
        journal("PostMessageA", window, message);
    } else {
        threadId = currentQueue().threadId;
    }
    auto queue = state().queues.find(threadId);
    if (queue == state().queues.end()) return FALSE;
    queue->second->posted.push_back({window, message, wParam, lParam, GetTickCount(), {0, 0}});
    state().changed.notify_all();
    return TRUE;
}

SIMAPI BOOL WINAPI PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    std::lock_guard<std::mutex> held(state().lock);
    auto queue = state().queues.find(threadId);
    if (queue == state().queues.end()) {
        setLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    queue->second->posted.push_back({nullptr, message, wParam, lParam, GetTickCount(), {0, 0}});
    state().changed.notify_all();
    return TRUE;
}

SIMAPI void WINAPI PostQuitMessage(int exitCode) {
    std::lock_guard<std::mutex> held(state().lock);
    ThreadQueue& own = currentQueue();
    own.quitPosted = true;
    own.quitCode = exitCode;
    state().changed.notify_all();
}

namespace {

BOOL peekMessage(LPMSG message, HWND window, UINT first, UINT last, UINT remove) {
    std::unique_lock<std::mutex> held(state().lock);
    ThreadQueue& own = currentQueue();
    serveSentMessages(held, own);
    if (takePosted(own, message, window, first, last, remove & PM_REMOVE)) return TRUE;
    if (own.quitPosted) {
        if (message) *message = {nullptr, WM_QUIT, WPARAM(own.quitCode), 0, GetTickCount(), {0, 0}};
        if (remove & PM_REMOVE) own.quitPosted = false;
        return TRUE;
    }
    return takePaint(own, message, window, first, last, remove & PM_REMOVE);
}

}  // namespace

// The thread's WH_GETMESSAGE hooks see every message taken from the queue.
SIMAPI BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT first, UINT last, UINT remove) {
    BOOL got = peekMessage(message, window, first, last, remove);
    if (got && message) runMessageHooks(message, remove & PM_REMOVE);
    return got;
}

SIMAPI BOOL WINAPI GetMessageA(LPMSG message, HWND window, UINT first, UINT last) {
    std::unique_lock<std::mutex> held(state().lock);
    ThreadQueue& own = currentQueue();
    for (;;) {
        serveSentMessages(held, own);
        bool taken = takePosted(own, message, window, first, last, true);
        if (!taken && own.quitPosted) {
            own.quitPosted = false;
            *message = {nullptr, WM_QUIT, WPARAM(own.quitCode), 0, GetTickCount(), {0, 0}};
            return FALSE;
        }
        if (taken || takePaint(own, message, window, first, last, true)) {
            held.unlock();
            runMessageHooks(message, true);
            return message->message != WM_QUIT;
        }
        state().changed.wait(held);
    }
}

// A key that gives a character posts WM_CHAR after its WM_KEYDOWN, as an
// unshifted US keyboard gives them: letters in lower case, digits, Tab,
// Enter, Backspace, Escape and the space bar; the sim keeps no Shift or Caps
// Lock state.
SIMAPI BOOL WINAPI TranslateMessage(const MSG* message) {
    if (!message || message->message != WM_KEYDOWN) return FALSE;
    WPARAM key = message->wParam, character = 0;
    if (key >= 'A' && key <= 'Z') character = key - 'A' + 'a';
    if ((key >= '0' && key <= '9') || key == 0x09 || key == 0x0D || key == 0x08 || key == 0x1B || key == 0x20)
        character = key;
    if (!character) return FALSE;
    return PostMessageA(message->hwnd, WM_CHAR, character, message->lParam);
}

SIMAPI LRESULT WINAPI DispatchMessageA(const MSG* message) {
    if (!message || !message->hwnd) return 0;
    return callProcedure(message->hwnd, message->message, message->wParam, message->lParam);
}
