// Files: the IDE's run directory is a Windows path standing for a host
// folder; ANSI paths are GBK with backslashes, compared without case.
#include <dirent.h>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "sim_state.h"

namespace trvsim {

namespace {

// A Windows directory, split, and the host folder standing for it.
struct MappedFolder {
    std::vector<std::string> parts;
    std::string hostFolder;
};

struct FileSystem {
    std::vector<std::string> rootParts;  // the run directory, split
    std::string hostRoot;
    std::string executableName;
    std::string currentDirectory;  // Windows path
    std::vector<MappedFolder> otherFolders;
};

// Bytes the disk still takes; -1: no limit. Guarded by the state's lock.
long long writeRoom = -1;

FileSystem& files() {
    static FileSystem* instance = new FileSystem;
    return *instance;
}

// Splits at "\" and "/", stepping over the trail bytes of GBK characters.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (size_t i = 0; i < path.size(); ++i) {
        unsigned char c = path[i];
        if (IsDBCSLeadByte(c) && i + 1 < path.size()) {
            part += path[i];
            part += path[++i];
        } else if (c == '\\' || c == '/') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += char(c);
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

bool isAbsolute(const std::string& path) { return path.size() >= 2 && path[1] == ':'; }

// The host name of `name` inside `folder`: itself when it exists, else the
// entry that matches without case.
std::string hostEntry(const std::string& folder, const std::string& name) {
    struct stat info;
    if (stat((folder + "/" + name).c_str(), &info) == 0) return name;
    if (DIR* dir = opendir(folder.c_str())) {
        std::string wanted = lowerCase(name);
        while (dirent* entry = readdir(dir))
            if (lowerCase(entry->d_name) == wanted) {
                std::string found = entry->d_name;
                closedir(dir);
                return found;
            }
        closedir(dir);
    }
    return name;
}

}  // namespace

SIMAPI void mapRunDirectory(const std::string& windowsPath, const std::string& hostFolder,
                            const std::string& executableName) {
    auto& fs = files();
    fs.rootParts = splitPath(windowsPath);
    fs.hostRoot = hostFolder;
    fs.executableName = executableName;
    fs.currentDirectory = windowsPath;
    fs.otherFolders.clear();
}

SIMAPI void mapFolder(const std::string& windowsPath, const std::string& hostFolder) {
    files().otherFolders.push_back({splitPath(windowsPath), hostFolder});
}

SIMAPI std::string runDirectory() {
    std::string path;
    for (auto& part : files().rootParts) path += (path.empty() ? "" : "\\") + part;
    return path;
}

// The program a thread of another process runs (processes.cpp); the IDE otherwise.
std::string executablePath() {
    if (!processImage.empty()) return processImage;
    return runDirectory() + "\\" + files().executableName;
}

SIMAPI std::string hostPathOf(const std::string& windowsPath) {
    auto& fs = files();
    if (fs.rootParts.empty()) return {};
    std::string full = windowsPath;
    if (!isAbsolute(full)) {
        if (!full.empty() && (full[0] == '\\' || full[0] == '/'))
            full = fs.currentDirectory.substr(0, 2) + full;
        else
            full = fs.currentDirectory + "\\" + full;
    }
    std::vector<std::string> parts;
    for (auto& part : splitPath(full)) {
        if (part == ".") continue;
        if (part == "..") {
            if (parts.size() > 1) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    // The innermost mapped directory that holds the path.
    auto holds = [&](const std::vector<std::string>& root) {
        if (parts.size() < root.size()) return false;
        for (size_t i = 0; i < root.size(); ++i)
            if (lowerCase(parts[i]) != lowerCase(root[i])) return false;
        return true;
    };
    const MappedFolder* best = nullptr;
    MappedFolder runFolder{fs.rootParts, fs.hostRoot};
    if (holds(runFolder.parts)) best = &runFolder;
    for (const MappedFolder& other : fs.otherFolders)
        if (holds(other.parts) && (!best || other.parts.size() > best->parts.size())) best = &other;
    if (!best) return {};
    std::string host = best->hostFolder;
    for (size_t i = best->parts.size(); i < parts.size(); ++i) host += "/" + hostEntry(host, gbkToUtf8(parts[i]));
    return host;
}

}  // namespace trvsim

using namespace trvsim;

namespace {

FileObject* fileOf(HANDLE handle) {
    auto& objects = state().kernelObjects;
    auto it = objects.find(reinterpret_cast<UINT_PTR>(handle));
    if (it == objects.end() || it->second->kind != KernelKind::File) return nullptr;
    return static_cast<FileObject*>(it->second.get());
}

DWORD errorOfErrno() {
    switch (errno) {
        case ENOENT: return ERROR_FILE_NOT_FOUND;
        case ENOTDIR: return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EISDIR: return ERROR_ACCESS_DENIED;
        case EEXIST: return ERROR_ALREADY_EXISTS;
        default: return ERROR_ACCESS_DENIED;
    }
}

// The status of the file at an ANSI path; false, with the last error set,
// when there is none.
bool statOf(LPCSTR name, struct stat& info) {
    std::string host = hostPathOf(name ? name : "");
    if (host.empty() || stat(host.c_str(), &info) != 0) {
        setLastError(host.empty() ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND);
        return false;
    }
    return true;
}

DWORD attributesOf(const struct stat& info) {
    return S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
}

// 100-nanosecond intervals since 1 January 1601.
FILETIME fileTimeOf(const timespec& time) {
    const uint64_t secondsFrom1601To1970 = 11644473600u;
    uint64_t intervals = (uint64_t(time.tv_sec) + secondsFrom1601To1970) * 10000000u + uint64_t(time.tv_nsec) / 100;
    return {DWORD(intervals), DWORD(intervals >> 32)};
}

}  // namespace

SIMAPI DWORD WINAPI GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
    const std::string& current = files().currentDirectory;
    if (size < current.size() + 1 || !buffer) return DWORD(current.size() + 1);
    std::memcpy(buffer, current.c_str(), current.size() + 1);
    return DWORD(current.size());
}

SIMAPI BOOL WINAPI SetCurrentDirectoryA(LPCSTR path) {
    std::string host = hostPathOf(path ? path : "");
    struct stat info;
    if (host.empty() || stat(host.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        setLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    std::string full = path;
    if (!isAbsolute(full)) full = files().currentDirectory + "\\" + full;
    while (full.size() > 3 && (full.back() == '\\' || full.back() == '/')) full.pop_back();
    files().currentDirectory = full;
    return TRUE;
}

SIMAPI HANDLE WINAPI CreateFileA(LPCSTR name, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD,
                                 HANDLE) {
    std::string host = hostPathOf(name ? name : "");
    if (host.empty()) {
        setLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    int flags = (access & GENERIC_WRITE) ? ((access & GENERIC_READ) ? O_RDWR : O_WRONLY) : O_RDONLY;
    switch (disposition) {
        case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
        case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
        case OPEN_EXISTING: break;
        case OPEN_ALWAYS: flags |= O_CREAT; break;
        case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
        default: setLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
    }
    int descriptor = open(host.c_str(), flags | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        setLastError(errorOfErrno());
        return INVALID_HANDLE_VALUE;
    }
    std::lock_guard<std::mutex> held(state().lock);
    auto file = std::make_shared<FileObject>();
    file->descriptor = descriptor;
    auto& s = state();
    UINT_PTR handle = s.nextKernelHandle;
    s.nextKernelHandle += 4;
    s.kernelObjects[handle] = file;
    return reinterpret_cast<HANDLE>(handle);
}

SIMAPI BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPVOID) {
    int descriptor;
    {
        std::lock_guard<std::mutex> held(state().lock);
        FileObject* f = fileOf(file);
        if (!f) {
            setLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        descriptor = f->descriptor;
    }
    ssize_t n = ::read(descriptor, buffer, toRead);
    if (read) *read = n < 0 ? 0 : DWORD(n);
    if (n < 0) setLastError(errorOfErrno());
    return n >= 0;
}

SIMAPI BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPVOID) {
    int descriptor;
    {
        std::lock_guard<std::mutex> held(state().lock);
        FileObject* f = fileOf(file);
        if (!f) {
            setLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        descriptor = f->descriptor;
    }
    // A full disk takes what fits and fails the rest.
    DWORD room = toWrite;
    {
        std::lock_guard<std::mutex> held(state().lock);
        if (writeRoom >= 0 && room > writeRoom) room = DWORD(writeRoom);
    }
    ssize_t n = ::write(descriptor, buffer, room);
    if (written) *written = n < 0 ? 0 : DWORD(n);
    if (n < 0) setLastError(errorOfErrno());
    if (n < 0) return FALSE;
    std::lock_guard<std::mutex> held(state().lock);
    if (writeRoom >= 0) writeRoom -= n;
    if (DWORD(n) < toWrite) {
        setLastError(ERROR_DISK_FULL);
        return FALSE;
    }
    return TRUE;
}

SIMAPI void limitFileWrites(long long bytes) {
    std::lock_guard<std::mutex> held(state().lock);
    writeRoom = bytes;
}

SIMAPI BOOL WINAPI MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags) {
    std::string source = hostPathOf(from ? from : ""), target = hostPathOf(to ? to : "");
    struct stat info;
    if (source.empty() || target.empty()) {
        setLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    if (!(flags & MOVEFILE_REPLACE_EXISTING) && stat(target.c_str(), &info) == 0) {
        setLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    if (::rename(source.c_str(), target.c_str()) != 0) {
        setLastError(errorOfErrno());
        return FALSE;
    }
    return TRUE;
}

SIMAPI DWORD WINAPI GetFileSize(HANDLE file, LPDWORD high) {
    std::lock_guard<std::mutex> held(state().lock);
    FileObject* f = fileOf(file);
    struct stat info;
    if (!f || fstat(f->descriptor, &info) != 0) {
        setLastError(ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    if (high) *high = DWORD(uint64_t(info.st_size) >> 32);
    return DWORD(info.st_size);
}

SIMAPI DWORD WINAPI GetFileAttributesA(LPCSTR name) {
    struct stat info;
    if (!statOf(name, info)) return INVALID_FILE_ATTRIBUTES;
    return attributesOf(info);
}

SIMAPI BOOL WINAPI GetFileAttributesExA(LPCSTR name, GET_FILEEX_INFO_LEVELS level, LPVOID information) {
    if (level != GetFileExInfoStandard || !information) {
        setLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct stat info;
    if (!statOf(name, info)) return FALSE;
    auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(information);
    data->dwFileAttributes = attributesOf(info);
    // Linux keeps no creation time here: the last change of the file's status stands for it.
    data->ftCreationTime = fileTimeOf(info.st_ctim);
    data->ftLastAccessTime = fileTimeOf(info.st_atim);
    data->ftLastWriteTime = fileTimeOf(info.st_mtim);
    uint64_t size = S_ISDIR(info.st_mode) ? 0 : uint64_t(info.st_size);  // a directory has no size
    data->nFileSizeHigh = DWORD(size >> 32);
    data->nFileSizeLow = DWORD(size);
    return TRUE;
}

SIMAPI BOOL WINAPI DeleteFileA(LPCSTR name) {
    std::string host = hostPathOf(name ? name : "");
    if (host.empty() || unlink(host.c_str()) != 0) {
        setLastError(host.empty() ? ERROR_PATH_NOT_FOUND : errorOfErrno());
        return FALSE;
    }
    return TRUE;
}

SIMAPI BOOL WINAPI CreateDirectoryA(LPCSTR name, LPSECURITY_ATTRIBUTES) {
    std::string host = hostPathOf(name ? name : "");
    if (host.empty() || mkdir(host.c_str(), 0755) != 0) {
        setLastError(host.empty() ? ERROR_PATH_NOT_FOUND : errorOfErrno());
        return FALSE;
    }
    return TRUE;
}
