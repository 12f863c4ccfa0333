#include "whole_file.h"

#include <windows.h>

#include <climits>

std::string readWholeFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string content;
    char buffer[16384];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) {
        if (read > size_t(INT_MAX) - content.size()) {
            content.clear();
            break;
        }
        content.append(buffer, read);
    }
    CloseHandle(file);
    return content;
}
