// The simulated platform's timed sends, registered messages, COM per thread,
// interface identifiers from text, automation strings and the objects handed
// out as message results.
#include <gtest/gtest.h>

#include <oleacc.h>
#include <windows.h>

#include <atomic>

#include "sim_control.h"

namespace {

std::atomic<int> served{0};

LRESULT CALLBACK countingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) return LRESULT(++served * 100 + wParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND makeWindow() {
    static bool registered = [] {
        WNDCLASSA cls{};
        cls.lpfnWndProc = countingProcedure;
        cls.lpszClassName = "SimAutomationTestWindow";
        return RegisterClassA(&cls) != 0;
    }();
    (void)registered;
    return CreateWindowExA(0, "SimAutomationTestWindow", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                           nullptr);
}

struct TimedSend {
    HWND window;
    UINT timeout;
    LRESULT sent = 0;
    DWORD_PTR result = 0;
    DWORD error = 0;
    static DWORD WINAPI run(LPVOID self) {
        auto* s = static_cast<TimedSend*>(self);
        s->sent = SendMessageTimeoutA(s->window, WM_USER, 7, 0, SMTO_ABORTIFHUNG, s->timeout, &s->result);
        s->error = GetLastError();
        return 0;
    }
};

// A counted object that answers one interface besides IUnknown.
const IID otherInterface = {0x12345678, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
struct Counted : IUnknown {
    std::atomic<ULONG> references{1};
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        *object = nullptr;
        if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
        *object = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
};

}  // namespace

TEST(SimMessages, ATimedSendGivesUpUnlessTheOwnerTakesTheMessageInTime) {
    HWND window = makeWindow();
    served = 0;
    TimedSend late{window, 50};
    HANDLE thread = CreateThread(nullptr, 0, &TimedSend::run, &late, 0, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 2000), WAIT_OBJECT_0);  // this thread does not pump
    CloseHandle(thread);
    EXPECT_EQ(late.sent, 0);
    EXPECT_EQ(late.error, DWORD(ERROR_TIMEOUT));
    trvsim::pumpMessages(20);
    EXPECT_EQ(served, 0);  // given up: never delivered later

    TimedSend inTime{window, 5000};
    thread = CreateThread(nullptr, 0, &TimedSend::run, &inTime, 0, nullptr);
    while (WaitForSingleObject(thread, 0) == WAIT_TIMEOUT) trvsim::pumpMessages(5);
    CloseHandle(thread);
    EXPECT_EQ(inTime.sent, 1);
    EXPECT_EQ(inTime.result, DWORD_PTR(107));

    DWORD_PTR own = 0;  // the owner's own send is a call
    EXPECT_EQ(SendMessageTimeoutA(window, WM_USER, 1, 0, SMTO_ABORTIFHUNG, 0, &own), 1);
    EXPECT_EQ(own, DWORD_PTR(201));
    EXPECT_EQ(SendMessageTimeoutA(nullptr, WM_USER, 1, 0, SMTO_ABORTIFHUNG, 10, &own), 0);
    DestroyWindow(window);
}

TEST(SimMessages, RegisteredMessagesAreOnePerNameWhateverItsCase) {
    UINT first = RegisterWindowMessageA("WM_HTML_GETOBJECT");
    EXPECT_GE(first, 0xC000u);
    EXPECT_LE(first, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessageA("wm_html_getobject"), first);
    EXPECT_NE(RegisterWindowMessageA("SimAutomationTestMessage"), first);
    EXPECT_EQ(RegisterWindowMessageA(""), 0u);
}

TEST(SimAutomation, InterfaceIdentifiersAreReadFromTheirTextOnly) {
    CLSID id;
    const char16_t* text = u"{626fc520-A41E-11CF-A731-00A0C9082637}";
    ASSERT_EQ(CLSIDFromString(text, &id), S_OK);
    EXPECT_EQ(id, (CLSID{0x626FC520, 0xA41E, 0x11CF, {0xA7, 0x31, 0x00, 0xA0, 0xC9, 0x08, 0x26, 0x37}}));
    const char16_t* bad[] = {u"626FC520-A41E-11CF-A731-00A0C9082637", u"{626FC520-A41E-11CF-A731-00A0C908263}",
                             u"{626FC520-A41E-11CF-A731-00A0C908263G}", u"{626FC520A41E-11CF-A731-00A0C90826370}"};
    for (size_t i = 0; i < std::size(bad); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(CLSIDFromString(bad[i], &id), CO_E_CLASSSTRING);
    }
}

TEST(SimAutomation, TextStringsKeepTheirLengthAndVariantsFreeWhatTheyHold) {
    const char16_t text[] = {u'a', 0, u'起', 0};
    BSTR string = SysAllocStringLen(text, 3);
    EXPECT_EQ(SysStringLen(string), 3u);
    EXPECT_EQ(string[2], u'起');
    EXPECT_EQ(string[3], 0);
    EXPECT_EQ(SysStringLen(SysAllocString(nullptr)), 0u);

    Counted object;
    VARIANT holding;
    VariantInit(&holding);
    EXPECT_EQ(holding.vt, VT_EMPTY);
    holding.vt = VT_BSTR;
    holding.bstrVal = string;
    EXPECT_EQ(VariantClear(&holding), S_OK);
    EXPECT_EQ(holding.vt, VT_EMPTY);
    object.AddRef();
    holding.vt = VT_DISPATCH;
    holding.pdispVal = reinterpret_cast<IDispatch*>(static_cast<IUnknown*>(&object));
    VariantClear(&holding);
    EXPECT_EQ(object.references, 1u);
}

// On a thread of its own, so that COM's state of this thread is its own too.
TEST(SimAutomation, AnObjectHandedOutAsAMessageResultIsTakenOnceOnThreadsWithCom) {
    struct Run {
        static DWORD WINAPI body(LPVOID) {
            Counted object;
            void* taken = nullptr;
            EXPECT_EQ(LresultFromObject(IID_IDispatch, 0, &object), LRESULT(CO_E_NOTINITIALIZED));
            EXPECT_EQ(CoInitialize(nullptr), S_OK);
            EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
            LRESULT handed = LresultFromObject(IID_IDispatch, 0, &object);
            EXPECT_GT(handed, 0);
            EXPECT_EQ(LresultFromObject(otherInterface, 0, &object), LRESULT(E_NOINTERFACE));
            EXPECT_EQ(object.references, 2u);
            EXPECT_EQ(ObjectFromLresult(handed, otherInterface, 0, &taken), E_NOINTERFACE);
            EXPECT_EQ(object.references, 1u);  // taken, though not as asked
            EXPECT_EQ(ObjectFromLresult(handed, IID_IDispatch, 0, &taken), E_FAIL);

            handed = LresultFromObject(IID_IDispatch, 0, &object);
            CoUninitialize();
            CoUninitialize();
            EXPECT_EQ(ObjectFromLresult(handed, IID_IDispatch, 0, &taken), CO_E_NOTINITIALIZED);
            CoInitialize(nullptr);
            EXPECT_EQ(ObjectFromLresult(handed, IID_IDispatch, 0, &taken), S_OK);
            EXPECT_EQ(taken, static_cast<IUnknown*>(&object));
            EXPECT_EQ(object.references, 2u);
            CoUninitialize();
            return 0;
        }
    };
    HANDLE thread = CreateThread(nullptr, 0, &Run::body, nullptr, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}
