// The host's start page made dark: a finder thread waits for the page's
// browser control, the host main window's handler waits for its document, and
// a script thread runs the restyling script inside the page. Beside it the
// picture panel, which covers the host's 400 × 280 window with the
// plug-in's own picture.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <string>

// One HTML document of the host's browser control, used through its dispatch
// interface on the thread that made the object (COM is initialised for that
// thread while the object lives).
class BrowserDocument {
public:
    BrowserDocument();
    ~BrowserDocument();
    BrowserDocument(const BrowserDocument&) = delete;
    BrowserDocument& operator=(const BrowserDocument&) = delete;

    // Finds the "Internet Explorer_Server" window at or below `window` and
    // takes its document; true when a document was obtained.
    bool attach(HWND window);
    // True once the document's readyState is "complete", polled every 10 ms
    // (messages served meanwhile) for `timeout` ms, or 5000 ms when
    // `useTimeout` is false.
    bool waitUntilComplete(int timeout, bool useTimeout);
    // Attaches again to the browser window last found when no document is held.
    void reattachIfEmpty();
    // Runs the code in the page's window: as VBScript when `language` says
    // "VBScript", as JavaScript otherwise. The outcome is not examined.
    void runScript(const std::string& codeGbk, const std::string& language);

    HWND browserWindow() const { return browserWindow_; }
    bool attached() const { return document_ != nullptr; }

private:
    IDispatch* document_ = nullptr;
    HWND browserWindow_ = nullptr;
};

// The 26 statements that restyle the start page, joined by CR LF (GBK).
const std::string& restylingScript();

// Starts the thread that looks for the start page's browser beside the "清空"
// hyperlink the host has just made.
void startStartPageFinder(HWND hyperlink);
// The host main window's answer to the start-page message: 1 once the
// browser's document was reached (restyled or not), 0 to be asked again.
LRESULT handleStartPageMessage(HWND shellEmbedding);
// The picture panel: the host window becomes 680 × 420, centred on the
// screen, and shows the plug-in's picture. Runs on the toolkit's UI thread.
void showPicturePanel(HWND hostWindow);
