// The toolkit stand-in: start and end, handles and their types, fonts, the
// resource file and style sheet, windows with their native HWND, the UI
// thread hand-over and text conversion.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <pugixml.hpp>
#include <shlwapi.h>

#include "../testbed_control.h"
#include "toolkit_internal.h"

namespace trvsim::xc {

void fail(const char* what) {
    std::fprintf(stderr, "toolkit stand-in: %s\n", what);
    std::abort();
}

void requireInitialised(const char* function) {
    if (!toolkit().initialised) {
        std::fprintf(stderr, "toolkit stand-in: %s called before XInitXCGUI\n", function);
        std::abort();
    }
}

HXCGUI addObject(std::unique_ptr<Object> object) {
    auto& tk = toolkit();
    auto handle = reinterpret_cast<HXCGUI>(tk.nextHandle);
    tk.nextHandle += 8;
    object->handle = handle;
    tk.objects[reinterpret_cast<UINT_PTR>(handle)] = std::move(object);
    return handle;
}

std::string toGbk(const WCHAR* text) { return text ? utf16ToGbk(text) : std::string(); }
WString textOf(const WCHAR* text) { return text ? WString(text) : WString(); }

bool readFile(const WCHAR* path, std::string& content) {
    std::string host = hostPathOf(toGbk(path));
    if (host.empty()) return false;
    std::ifstream in(host, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    content = out.str();
    return bool(in) || in.eof();
}

bool readXmlFile(const WCHAR* path, pugi::xml_document& document) {
    std::string content;
    return readFile(path, content) && document.load_buffer(content.data(), content.size());
}

namespace {

constexpr UINT callUiMessage = WM_USER + 0x101;
const char* const windowClass = "XCGUI_Window";
const char* const uiClass = "XCGUI_UiThread";

// "#RRGGBB" or "#AARRGGBB" to a COLORREF (the alpha byte is kept high).
bool parseColour(const char* text, COLORREF& colour) {
    if (!text || text[0] != '#') return false;
    std::string hex = text + 1;
    if (hex.size() != 6 && hex.size() != 8) return false;
    char* end;
    unsigned long value = std::strtoul(hex.c_str(), &end, 16);
    if (*end) return false;
    unsigned long alpha = hex.size() == 8 ? value >> 24 : 0xFF;
    COLORREF rgb = RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    colour = rgb | (COLORREF(alpha) << 24);
    return true;
}

// A native window's new size lays its elements out again; a native window
// going away takes its toolkit window and elements along.
LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE)
        if (WindowObject* resized = windowOfNative(hwnd)) layOutWindow(resized->handle);
    if (message == WM_NCDESTROY)
        if (WindowObject* window = windowOfNative(hwnd)) {
            std::vector<HELE> children = window->children;
            for (HELE child : children) destroyElement(child);
            auto& groups = toolkit().paneGroups;
            std::erase_if(groups, [&](const PaneGroup& g) { return g.frame == window->handle; });
            auto& objects = toolkit().objects;
            if (window->background) objects.erase(reinterpret_cast<UINT_PTR>(window->background));
            objects.erase(reinterpret_cast<UINT_PTR>(window->handle));
        }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t\r\n") + 1 - first);
}

// The colours of a style sheet's rules: "kinds { background-color: #RRGGBB;
// color: #RRGGBB; }". Rules for states ("button:hover") and values other
// than colours ("transparent") give nothing.
void readStyleSheet(std::string css) {
    for (size_t open; (open = css.find("/*")) != std::string::npos;) {
        size_t close = css.find("*/", open);
        css.erase(open, close == std::string::npos ? std::string::npos : close + 2 - open);
    }
    for (size_t start = 0, open; (open = css.find('{', start)) != std::string::npos;) {
        size_t close = std::min(css.find('}', open), css.size());
        KindStyle rule;
        std::stringstream body(css.substr(open + 1, close - open - 1));
        for (std::string declaration; std::getline(body, declaration, ';');) {
            size_t colon = declaration.find(':');
            if (colon == std::string::npos) continue;
            std::string property = trimmed(declaration.substr(0, colon));
            COLORREF colour;
            if (!parseColour(trimmed(declaration.substr(colon + 1)).c_str(), colour)) continue;
            if (property == "background-color") rule.background = colour & 0xFFFFFF;
            if (property == "color") rule.colour = colour & 0xFFFFFF;
        }
        std::stringstream kinds(css.substr(start, open - start));
        for (std::string kind; std::getline(kinds, kind, ',');) {
            kind = trimmed(kind);
            if (kind.empty() || kind.find(':') != std::string::npos) continue;
            KindStyle& style = toolkit().kindStyles[kind];
            if (rule.background) style.background = rule.background;
            if (rule.colour) style.colour = rule.colour;
        }
        start = close + 1;
    }
}

LRESULT CALLBACK uiProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == callUiMessage) return reinterpret_cast<XCCallUiThreadRoutine>(wParam)(lParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void registerClass(const char* name, WNDPROC procedure) {
    WNDCLASSA cls{};
    cls.lpfnWndProc = procedure;
    cls.lpszClassName = name;
    RegisterClassA(&cls);  // fails harmlessly when already registered
}

}  // namespace

TOOLKIT_API Toolkit& toolkit() {
    static Toolkit* instance = new Toolkit;
    return *instance;
}

TOOLKIT_API void forgetToolkitRecords() {
    if (toolkit().initialised) fail("forgetting the records of a running toolkit");
    toolkit() = Toolkit{};
}

TOOLKIT_API Object* objectOf(HXCGUI handle) {
    auto& objects = toolkit().objects;
    auto it = objects.find(reinterpret_cast<UINT_PTR>(handle));
    return it == objects.end() ? nullptr : it->second.get();
}

TOOLKIT_API std::vector<Object*> objectsInCreationOrder() {
    std::vector<Object*> ordered;
    for (auto& [handle, object] : toolkit().objects) ordered.push_back(object.get());
    std::sort(ordered.begin(), ordered.end(), [](Object* a, Object* b) { return a->handle < b->handle; });
    return ordered;
}

TOOLKIT_API WindowObject* windowOfNative(HWND hwnd) {
    if (!hwnd) return nullptr;
    for (auto& [handle, object] : toolkit().objects)
        if (auto* window = windowOf(object->handle); window && window->hwnd == hwnd) return window;
    return nullptr;
}

}  // namespace trvsim::xc

using namespace trvsim;
using namespace trvsim;
using namespace trvsim::xc;

TOOLKIT_API BOOL WINAPI XInitXCGUI(const WCHAR* text) {
    auto& tk = toolkit();
    if (tk.initialised) fail("XInitXCGUI called twice");
    registerClass(windowClass, windowProcedure);
    registerClass(uiClass, uiProcedure);
    int inits = tk.initCount + 1, exits = tk.exitCount;
    tk = Toolkit{};
    tk.initialised = true;
    tk.initCount = inits;
    tk.exitCount = exits;
    tk.initText = textOf(text);
    tk.uiThread = GetCurrentThreadId();
    tk.uiWindow = CreateWindowExW(0, gbkToUtf16(uiClass).c_str(), WString().c_str(), WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                                  nullptr);
    return TRUE;
}

TOOLKIT_API void WINAPI XExitXCGUI() {
    auto& tk = toolkit();
    requireInitialised("XExitXCGUI");
    std::vector<HWND> windows;
    for (Object* object : objectsInCreationOrder())
        if (object->category == Category::Window) windows.push_back(static_cast<WindowObject*>(object)->hwnd);
    for (HWND hwnd : windows) DestroyWindow(hwnd);
    DestroyWindow(tk.uiWindow);
    tk.objects.clear();
    tk.paneGroups.clear();
    tk.uiWindow = nullptr;
    tk.defaultFont = nullptr;
    tk.initialised = false;
    ++tk.exitCount;
}

TOOLKIT_API HFONTX WINAPI XFont_Create2(const WCHAR* name, int size, int style) {
    requireInitialised("XFont_Create2");
    auto font = std::make_unique<Font>();
    font->type = XC_FONT;
    font->name = textOf(name);
    font->size = size;
    font->style = style;
    return addObject(std::move(font));
}

TOOLKIT_API void WINAPI XC_SetDefaultFont(HFONTX font) {
    requireInitialised("XC_SetDefaultFont");
    Object* object = objectOf(font);
    if (object && object->type == XC_FONT) toolkit().defaultFont = font;
}

TOOLKIT_API BOOL WINAPI XC_LoadResource(const WCHAR* fileName) {
    requireInitialised("XC_LoadResource");
    auto& tk = toolkit();
    LoadRecord record{textOf(fileName), false};
    std::string content;
    pugi::xml_document document;
    if (readFile(fileName, content) && document.load_buffer(content.data(), content.size())) {
        pugi::xml_node root = document.child("resource");
        bool good = bool(root);
        std::map<WString, COLORREF> colours;
        std::map<WString, std::string> images;
        std::string resourceFile = toGbk(fileName);
        std::string folder = resourceFile.substr(0, PathFindFileNameA(resourceFile.c_str()) - resourceFile.c_str());
        for (pugi::xml_node node : root.children()) {
            WString name = gbkToUtf16(utf8ToGbk(node.attribute("name").value()));
            if (std::string(node.name()) == "color") {
                COLORREF colour;
                good = good && !name.empty() && parseColour(node.attribute("value").value(), colour);
                if (good) colours[name] = colour;
            } else if (std::string(node.name()) == "image") {
                std::string file = node.attribute("file").value();
                good = good && !name.empty() && !file.empty();
                if (good) images[name] = hostPathOf(folder + utf8ToGbk(file));
            } else {
                good = false;
            }
        }
        if (good) {
            tk.colours.insert(colours.begin(), colours.end());
            tk.images.insert(images.begin(), images.end());
            record.loaded = true;
        }
    }
    tk.resourceLoads.push_back(record);
    return record.loaded;
}

TOOLKIT_API BOOL WINAPI XC_LoadStyle(const WCHAR* fileName) {
    requireInitialised("XC_LoadStyle");
    std::string content;
    LoadRecord record{textOf(fileName), readFile(fileName, content)};
    toolkit().styleLoads.push_back(record);
    if (record.loaded) readStyleSheet(content);
    return record.loaded;
}

TOOLKIT_API BOOL WINAPI XC_IsHWINDOW(HWINDOW window) { return objectAs<WindowObject>(window, Category::Window) != nullptr; }

TOOLKIT_API BOOL WINAPI XC_IsHELE(HELE element) { return objectAs<Object>(element, Category::Element) != nullptr; }

TOOLKIT_API BOOL WINAPI XC_IsHXCGUI(HXCGUI handle, int type) {
    Object* object = objectOf(handle);
    return object && object->type == type;
}

TOOLKIT_API int WINAPI XObj_GetType(HXCGUI handle) {
    Object* object = objectOf(handle);
    return object ? object->type : XC_ERROR;
}

TOOLKIT_API INT_PTR WINAPI XC_CallUiThread(XCCallUiThreadRoutine routine, INT_PTR data) {
    auto& tk = toolkit();
    if (!tk.initialised || !routine) fail("XC_CallUiThread without a started toolkit or routine");
    if (GetCurrentThreadId() == tk.uiThread) return routine(data);
    return SendMessageA(tk.uiWindow, callUiMessage, reinterpret_cast<WPARAM>(routine), data);
}

TOOLKIT_API int WINAPI XC_AnsiToUnicode(const char* text, int length, WCHAR* out, int outLength) {
    return MultiByteToWideChar(CP_ACP, 0, text, length, out, outLength);
}

TOOLKIT_API const char* WINAPI XC_wtoa(const WCHAR* text) {
    thread_local std::string buffer;
    buffer = toGbk(text);
    return buffer.c_str();
}

namespace {

// PNG, BMP, ICO, GIF or JPEG, told by the first bytes.
bool isImage(const std::string& content) {
    static const std::string signatures[] = {std::string("\x89PNG\r\n\x1a\n", 8), "BM", std::string("\0\0\1\0", 4),
                                             "GIF8", "\xFF\xD8\xFF"};
    for (auto& signature : signatures)
        if (content.compare(0, signature.size(), signature) == 0) return true;
    return false;
}

}  // namespace

TOOLKIT_API HIMAGE WINAPI XImage_LoadFile(const WCHAR* fileName, BOOL stretch) {
    requireInitialised("XImage_LoadFile");
    std::string content;
    if (!readFile(fileName, content) || !isImage(content)) return nullptr;
    auto object = std::make_unique<Image>();
    object->type = XC_IMAGE;
    object->file = hostPathOf(toGbk(fileName));
    object->stretch = stretch;
    readImageSize(content, *object);
    return addObject(std::move(object));
}

// An image from the bytes of an image file; the toolkit keeps a copy.
TOOLKIT_API HIMAGE WINAPI XImage_LoadMemory(const void* data, int length, BOOL stretch) {
    requireInitialised("XImage_LoadMemory");
    if (!data || length <= 0) return nullptr;
    std::string content(static_cast<const char*>(data), size_t(length));
    if (!isImage(content)) return nullptr;
    auto object = std::make_unique<Image>();
    object->type = XC_IMAGE;
    object->data = content;
    object->stretch = stretch;
    readImageSize(content, *object);
    return addObject(std::move(object));
}

namespace trvsim::xc {

void readImageSize(const std::string& content, Image& image) {
    if (content.size() < 24 || content.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0) return;
    auto bigEndian = [&](size_t at) {
        return int(BYTE(content[at])) << 24 | int(BYTE(content[at + 1])) << 16 | int(BYTE(content[at + 2])) << 8 |
               int(BYTE(content[at + 3]));
    };
    image.width = bigEndian(16);
    image.height = bigEndian(20);
}

}  // namespace trvsim::xc

namespace trvsim::xc {

HWINDOW createWindow(int type, DWORD exStyle, DWORD style, const char* className, int x, int y, int width, int height,
                     const WCHAR* title, HWND parent) {
    requireInitialised("creating a window");
    registerClass(className, windowProcedure);
    // The toolkit's windows are Unicode windows.
    if (!(style & WS_CHILD)) style |= WS_POPUP;
    WString cls = gbkToUtf16(className);
    HWND hwnd = CreateWindowExW(exStyle, cls.c_str(), textOf(title).c_str(), style | WS_CLIPCHILDREN, x, y, width,
                                height, parent, nullptr, nullptr, nullptr);
    if (!hwnd) return nullptr;
    auto window = std::make_unique<WindowObject>();
    window->type = type;
    window->category = Category::Window;
    window->hwnd = hwnd;
    return addObject(std::move(window));
}

}  // namespace trvsim::xc

TOOLKIT_API HWINDOW WINAPI XWnd_Create(int x, int y, int width, int height, const WCHAR* title, HWND parent, int) {
    return createWindow(XC_WINDOW, 0, 0, windowClass, x, y, width, height, title, parent);
}

TOOLKIT_API HWINDOW WINAPI XWnd_CreateEx(DWORD exStyle, DWORD style, const WCHAR* className, int x, int y, int width,
                                    int height, const WCHAR* title, HWND parent, int) {
    std::string cls = className && *className ? toGbk(className) : std::string(windowClass);
    return createWindow(XC_WINDOW, exStyle, style, cls.c_str(), x, y, width, height, title, parent);
}

TOOLKIT_API HWINDOW WINAPI XFrameWnd_CreateEx(DWORD exStyle, DWORD style, const WCHAR* className, int x, int y, int width,
                                         int height, const WCHAR* title, HWND parent, int) {
    std::string cls = className && *className ? toGbk(className) : std::string(windowClass);
    return createWindow(XC_FRAMEWINDOW, exStyle, style, cls.c_str(), x, y, width, height, title, parent);
}

TOOLKIT_API HWND WINAPI XWnd_GetHWND(HWINDOW window) {
    auto* object = objectAs<WindowObject>(window, Category::Window);
    return object ? object->hwnd : nullptr;
}

TOOLKIT_API void WINAPI XWnd_CloseWindow(HWINDOW window) {
    auto* object = windowOf(window);
    if (object) SendMessageA(object->hwnd, WM_CLOSE, 0, 0);
}
