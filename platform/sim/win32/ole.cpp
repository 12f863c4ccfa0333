// The COM objects the plug-in uses: a stream on global memory (ole32) and a
// picture loaded from a stream of bitmap file data (oleaut32). Their methods
// that nothing calls end the process.
#include <atomic>
#include <vector>

#include <objidl.h>
#include <olectl.h>

#include "gdi_objects.h"
#include "sim_state.h"

SIMAPI const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
SIMAPI const IID IID_ISequentialStream = {0x0C733A30, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};
SIMAPI const IID IID_IStream = {0x0000000C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
SIMAPI const IID IID_IPicture = {0x7BF80980, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

namespace trvsim {

namespace {

// Reference counting of both objects.
template <class Interface>
class ComObject : public Interface {
public:
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

protected:
    virtual ~ComObject() = default;
    // Hands out this object for `iid` when it is one of `known`.
    HRESULT answer(REFIID iid, void** object, std::initializer_list<const IID*> known) {
        if (!object) return E_POINTER;
        *object = nullptr;
        for (const IID* k : known)
            if (iid == *k) {
                *object = this;
                AddRef();
                return S_OK;
            }
        return E_NOINTERFACE;
    }

private:
    std::atomic<ULONG> references_{1};
};

class GlobalStream final : public ComObject<IStream> {
public:
    GlobalStream(HGLOBAL memory, bool deleteOnRelease) : memory_(memory), deleteOnRelease_(deleteOnRelease) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        return answer(iid, object, {&IID_IUnknown, &IID_ISequentialStream, &IID_IStream});
    }
    HRESULT STDMETHODCALLTYPE Read(void* out, ULONG size, ULONG* read) override {
        if (!out) return STG_E_INVALIDPOINTER;
        SIZE_T total = GlobalSize(memory_);
        ULONG count = position_ >= total ? 0 : ULONG(std::min<unsigned long long>(size, total - position_));
        std::memcpy(out, static_cast<const BYTE*>(GlobalLock(memory_)) + position_, count);
        GlobalUnlock(memory_);
        position_ += count;
        if (read) *read = count;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override {
        long long base = origin == STREAM_SEEK_SET   ? 0
                         : origin == STREAM_SEEK_CUR ? (long long)position_
                         : origin == STREAM_SEEK_END ? (long long)GlobalSize(memory_)
                                                     : -1;
        if (base < 0) return STG_E_INVALIDFUNCTION;
        if (base + move.QuadPart < 0) return STG_E_INVALIDFUNCTION;
        position_ = (unsigned long long)(base + move.QuadPart);
        if (position) position->QuadPart = position_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* out, DWORD) override {
        if (!out) return STG_E_INVALIDPOINTER;
        *out = STATSTG{};
        out->type = STGTY_STREAM;
        out->cbSize.QuadPart = GlobalSize(memory_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override { notSimulated("IStream::Write"); }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { notSimulated("IStream::SetSize"); }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
        notSimulated("IStream::CopyTo");
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { notSimulated("IStream::Commit"); }
    HRESULT STDMETHODCALLTYPE Revert() override { notSimulated("IStream::Revert"); }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        notSimulated("IStream::LockRegion");
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        notSimulated("IStream::UnlockRegion");
    }
    HRESULT STDMETHODCALLTYPE Clone(IStream**) override { notSimulated("IStream::Clone"); }

private:
    ~GlobalStream() override {
        if (deleteOnRelease_) GlobalFree(memory_);
    }

    HGLOBAL memory_;
    bool deleteOnRelease_;
    unsigned long long position_ = 0;
};

// HIMETRIC units (0.01 mm) of a length in pixels at 96 pixels per inch.
LONG himetric(LONG pixels) { return LONG((pixels * 2540LL + 48) / 96); }

// A bitmap picture; it owns its bitmap and deletes it with its last reference.
class BitmapPicture final : public ComObject<IPicture> {
public:
    BitmapPicture(HBITMAP bitmap, LONG width, LONG height, bool keepOriginalFormat)
        : bitmap_(bitmap), width_(width), height_(height), keepOriginalFormat_(keepOriginalFormat) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        return answer(iid, object, {&IID_IUnknown, &IID_IPicture});
    }
    HRESULT STDMETHODCALLTYPE get_Handle(OLE_HANDLE* handle) override {
        if (!handle) return E_POINTER;
        *handle = OLE_HANDLE(reinterpret_cast<UINT_PTR>(bitmap_));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_hPal(OLE_HANDLE* palette) override {
        if (!palette) return E_POINTER;
        *palette = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Type(SHORT* type) override {
        if (!type) return E_POINTER;
        *type = PICTYPE_BITMAP;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Width(OLE_XSIZE_HIMETRIC* width) override {
        if (!width) return E_POINTER;
        *width = himetric(width_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Height(OLE_YSIZE_HIMETRIC* height) override {
        if (!height) return E_POINTER;
        *height = himetric(height_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_KeepOriginalFormat(BOOL* keep) override {
        if (!keep) return E_POINTER;
        *keep = keepOriginalFormat_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_KeepOriginalFormat(BOOL keep) override {
        keepOriginalFormat_ = keep;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Render(HDC, LONG, LONG, LONG, LONG, OLE_XPOS_HIMETRIC, OLE_YPOS_HIMETRIC,
                                     OLE_XSIZE_HIMETRIC, OLE_YSIZE_HIMETRIC, LPCRECT) override {
        notSimulated("IPicture::Render");
    }
    HRESULT STDMETHODCALLTYPE set_hPal(OLE_HANDLE) override { notSimulated("IPicture::set_hPal"); }
    HRESULT STDMETHODCALLTYPE get_CurDC(HDC*) override { notSimulated("IPicture::get_CurDC"); }
    HRESULT STDMETHODCALLTYPE SelectPicture(HDC, HDC*, OLE_HANDLE*) override {
        notSimulated("IPicture::SelectPicture");
    }
    HRESULT STDMETHODCALLTYPE PictureChanged() override { notSimulated("IPicture::PictureChanged"); }
    HRESULT STDMETHODCALLTYPE SaveAsFile(LPSTREAM, BOOL, LONG*) override { notSimulated("IPicture::SaveAsFile"); }
    HRESULT STDMETHODCALLTYPE get_Attributes(DWORD*) override { notSimulated("IPicture::get_Attributes"); }

private:
    ~BitmapPicture() override { DeleteObject(bitmap_); }

    HBITMAP bitmap_;
    LONG width_, height_;
    BOOL keepOriginalFormat_;
};

// Picture formats other than bitmap files, by their first bytes.
bool isOtherPictureFormat(const std::vector<BYTE>& data) {
    auto startsWith = [&](std::initializer_list<BYTE> head) {
        return data.size() >= head.size() && std::equal(head.begin(), head.end(), data.begin());
    };
    return startsWith({0, 0, 1, 0}) || startsWith({0, 0, 2, 0}) || startsWith({'G', 'I', 'F', '8'}) ||
           startsWith({0xFF, 0xD8}) || startsWith({0xD7, 0xCD, 0xC6, 0x9A});
}

}  // namespace

}  // namespace trvsim

using namespace trvsim;

// ole32: the stream reads the memory block from its start.
SIMAPI HRESULT WINAPI CreateStreamOnHGlobal(HGLOBAL memory, BOOL deleteOnRelease, LPSTREAM* stream) {
    if (!stream) return E_INVALIDARG;
    *stream = nullptr;
    if (!memory) notSimulated("CreateStreamOnHGlobal (streams on memory of their own)");
    SetLastError(0);
    if (GlobalSize(memory) == 0 && GetLastError() == ERROR_INVALID_HANDLE) return E_INVALIDARG;
    *stream = new GlobalStream(memory, deleteOnRelease);
    return S_OK;
}

// oleaut32: reads `size` bytes of a bitmap file from the stream.
SIMAPI HRESULT WINAPI OleLoadPicture(LPSTREAM stream, LONG size, BOOL runMode, REFIID iid, LPVOID* picture) {
    if (!picture) return E_POINTER;
    *picture = nullptr;
    if (!stream) return E_POINTER;
    if (size <= 0) notSimulated("OleLoadPicture (data without its size)");
    std::vector<BYTE> data(static_cast<size_t>(size));
    ULONG read = 0;
    HRESULT result = stream->Read(data.data(), ULONG(size), &read);
    if (FAILED(result)) return result;
    data.resize(read);
    if (isOtherPictureFormat(data)) notSimulated("OleLoadPicture (icons, metafiles, GIF and JPEG pictures)");
    Bitmap bitmap;
    if (!parseBitmapFile(data.data(), data.size(), bitmap)) return CTL_E_INVALIDPICTURE;
    LONG width = bitmap.width, height = bitmap.height;
    auto* made = new BitmapPicture(addBitmap(std::move(bitmap)), width, height, !runMode);
    result = made->QueryInterface(iid, picture);
    made->Release();
    return result;
}
