// COM for each thread, interface identifiers from text, automation strings
// and variants (ole32, oleaut32), and objects handed out as message results
// (oleacc). All simulated threads share one address space and no apartments
// are kept apart: an object handed to another thread is the object itself.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <map>

#include <oleacc.h>

#include "sim_state.h"

SIMAPI const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace trvsim {

namespace {

thread_local int comInitialisations = 0;

// A text string: its length in bytes stands before its characters, as
// oleaut32 lays it out; a terminating zero follows them.
struct BstrBlock {
    UINT bytes;
    OLECHAR characters[1];
};

BstrBlock* blockOf(BSTR text) {
    return reinterpret_cast<BstrBlock*>(reinterpret_cast<char*>(text) - offsetof(BstrBlock, characters));
}

int hexDigit(OLECHAR c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Objects handed out by LresultFromObject, by the result that names them.
std::map<LRESULT, IUnknown*>& handedOut() {
    static std::map<LRESULT, IUnknown*> objects;
    return objects;
}
LRESULT nextHandOut = 0xC100;

}  // namespace

}  // namespace trvsim

using namespace trvsim;

SIMAPI HRESULT WINAPI CoInitialize(LPVOID reserved) {
    if (reserved) return E_INVALIDARG;
    return comInitialisations++ == 0 ? S_OK : S_FALSE;
}

SIMAPI void WINAPI CoUninitialize() {
    if (comInitialisations == 0) notSimulated("CoUninitialize without CoInitialize");
    --comInitialisations;
}

SIMAPI HRESULT WINAPI CLSIDFromString(LPCOLESTR text, CLSID* id) {
    if (!id) return E_INVALIDARG;
    *id = CLSID{};
    if (!text) return S_OK;  // no text: the null identifier
    // Groups of 8, 4, 4, 4 and 12 digits between braces and dashes.
    static const char form[] = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
    BYTE bytes[16] = {};
    int digits = 0;
    for (size_t i = 0; i < sizeof form; ++i) {
        if (form[i] != 'X') {
            if (text[i] != OLECHAR(form[i])) return CO_E_CLASSSTRING;
            continue;
        }
        int value = hexDigit(text[i]);
        if (value < 0) return CO_E_CLASSSTRING;
        bytes[digits / 2] = BYTE(bytes[digits / 2] << 4 | value);
        ++digits;
    }
    id->Data1 = DWORD(bytes[0]) << 24 | DWORD(bytes[1]) << 16 | DWORD(bytes[2]) << 8 | bytes[3];
    id->Data2 = WORD(bytes[4] << 8 | bytes[5]);
    id->Data3 = WORD(bytes[6] << 8 | bytes[7]);
    std::memcpy(id->Data4, bytes + 8, 8);
    return S_OK;
}

SIMAPI BSTR WINAPI SysAllocStringLen(const OLECHAR* text, UINT length) {
    auto* block = static_cast<BstrBlock*>(std::malloc(offsetof(BstrBlock, characters) + (length + 1) * sizeof(OLECHAR)));
    if (!block) return nullptr;
    block->bytes = length * sizeof(OLECHAR);
    if (text)
        std::memcpy(block->characters, text, length * sizeof(OLECHAR));
    else
        std::memset(block->characters, 0, length * sizeof(OLECHAR));
    block->characters[length] = 0;
    return block->characters;
}

SIMAPI BSTR WINAPI SysAllocString(const OLECHAR* text) {
    if (!text) return nullptr;
    UINT length = 0;
    while (text[length]) ++length;
    return SysAllocStringLen(text, length);
}

SIMAPI void WINAPI SysFreeString(BSTR text) {
    if (text) std::free(blockOf(text));
}

SIMAPI UINT WINAPI SysStringLen(BSTR text) { return text ? blockOf(text)->bytes / sizeof(OLECHAR) : 0; }

SIMAPI void WINAPI VariantInit(VARIANT* value) {
    if (value) value->vt = VT_EMPTY;
}

SIMAPI HRESULT WINAPI VariantClear(VARIANT* value) {
    if (!value) return E_INVALIDARG;
    switch (value->vt) {
        case VT_BSTR: SysFreeString(value->bstrVal); break;
        case VT_DISPATCH:
        case VT_UNKNOWN:
            if (value->punkVal) value->punkVal->Release();
            break;
        case VT_EMPTY:
        case VT_NULL:
        case VT_I4:
        case VT_BOOL: break;
        default: notSimulated("VariantClear of this kind of value");
    }
    value->vt = VT_EMPTY;
    return S_OK;
}

// The interface is kept until ObjectFromLresult takes it, once.
SIMAPI LRESULT WINAPI LresultFromObject(REFIID iid, WPARAM wParam, LPUNKNOWN object) {
    if (wParam) notSimulated("LresultFromObject with a wParam");
    if (!object) return E_INVALIDARG;
    if (comInitialisations == 0) return CO_E_NOTINITIALIZED;
    void* asked = nullptr;
    HRESULT result = object->QueryInterface(iid, &asked);
    if (FAILED(result)) return result;
    std::lock_guard<std::mutex> held(state().lock);
    LRESULT name = nextHandOut++;
    handedOut()[name] = static_cast<IUnknown*>(asked);
    return name;
}

SIMAPI HRESULT WINAPI ObjectFromLresult(LRESULT result, REFIID iid, WPARAM wParam, void** object) {
    if (wParam) notSimulated("ObjectFromLresult with a wParam");
    if (!object) return E_INVALIDARG;
    *object = nullptr;
    if (comInitialisations == 0) return CO_E_NOTINITIALIZED;
    IUnknown* kept;
    {
        std::lock_guard<std::mutex> held(state().lock);
        auto found = handedOut().find(result);
        if (found == handedOut().end()) return E_FAIL;
        kept = found->second;
        handedOut().erase(found);
    }
    HRESULT answer = kept->QueryInterface(iid, object);
    kept->Release();
    return answer;
}
