#include "host_text.h"

#include <cstring>
#include <vector>

#include "data/split_text.h"
#include "host/host_functions.h"

namespace {

constexpr size_t textCap = 50000;

bool isExistingFile(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return !path.empty() && attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::string readHostControlText(HWND window) {
    size_t length = size_t(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
    size_t wanted = std::min(length, textCap);
    std::vector<char> buffer(wanted + 1, 0);
    SendMessageA(window, WM_GETTEXT, wanted + 1, reinterpret_cast<LPARAM>(buffer.data()));
    std::string text(buffer.data());
    if (length <= textCap) return text;
    if (!text.empty() && BYTE(text.back()) >= 0x80) text.pop_back();  // half of a GBK character
    return text + "...后面略掉" + std::to_string(length - textCap) + "个字符...";
}

std::string currentSourceFilePath() {
    std::vector<std::string> parts = splitText(readHostControlText(hostFunctions.host0503->mainWindow()), "-");
    for (size_t part : {1u, 2u}) {
        if (parts.size() <= part) break;
        std::string candidate = trimBlanks(parts[part]);
        if (isExistingFile(candidate)) return candidate;
    }
    return {};
}

// The path is quoted so that one with a space or a comma selects the right file.
int revealSourceFileInExplorer() {
    std::string path = currentSourceFilePath();
    if (!path.empty()) WinExec(("explorer.exe /select,\"" + path + "\"").c_str(), SW_SHOWNORMAL);
    return 0;
}

std::vector<std::string> readHostComboItems(HWND combo) {
    std::vector<std::string> items;
    LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, WPARAM(i), 0);
        if (length < 0) continue;
        std::string item(size_t(length) + 1, '\0');
        SendMessageA(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(item.data()));
        item.resize(std::strlen(item.c_str()));
        items.push_back(item);
    }
    return items;
}
