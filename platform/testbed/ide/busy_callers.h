// Threads that call the twelve system functions the plug-in redirects all the
// time, each on a window and a device context of its own, and check every
// answer against the one the function gives such a call unhooked: the other
// threads of a process whose functions are being hooked and unhooked.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace trvsim {

class BusyCallers {
public:
    // What the callers found once stopped.
    struct Found {
        long rounds = 0;
        long wrong = 0;  // rounds with a wrong answer
        std::string firstWrong;  // the function that first answered wrongly
    };

    // `bitmapInstance` and `bitmapName` name a bitmap LoadBitmapA finds.
    BusyCallers(HINSTANCE bitmapInstance, LPCSTR bitmapName);
    ~BusyCallers();  // stops them
    BusyCallers(const BusyCallers&) = delete;
    BusyCallers& operator=(const BusyCallers&) = delete;

    // Starts `count` callers; false when some are running or one cannot start.
    bool start(int count);
    // Stops them and waits until each has ended; what they found.
    Found stop();
    int running() const { return int(threads_.size()); }
    // Whether a caller drew on the window: what it draws is no part of the IDE.
    bool drewOn(HWND window) const;

private:
    struct Caller {
        BusyCallers* callers;
        Found found;
        void check(bool right, const char* what);
        void round(HWND window, HDC dc, const std::string& title);
    };
    static DWORD WINAPI run(LPVOID caller);

    HINSTANCE bitmapInstance_;
    LPCSTR bitmapName_;
    std::atomic<bool> stop_{false};
    std::vector<Caller> callers_;
    std::vector<HANDLE> threads_;
    mutable std::mutex lock_;
    std::set<HWND> drawnOn_;
};

}  // namespace trvsim
