// The platform calls on Windows, through the C runtime's low-level I/O, which
// MSVC and MinGW-w64 both provide. The standard streams stay in the runtime's
// default text mode. Memory comes from malloc: the large-page support of
// Windows needs a privilege that users do not have.
#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <windows.h>

#include <string>

#include "platform.h"

namespace beangen {
namespace platform {
namespace {

// _read and _write count in unsigned int; larger requests go in pieces.
constexpr size_t kMaxChunk = size_t{1} << 30;

unsigned int chunk(size_t size) {
  return static_cast<unsigned int>(size < kMaxChunk ? size : kMaxChunk);
}

}  // namespace

IoResult readOnce(int fd, char* buffer, size_t capacity) {
  int n = _read(fd, buffer, chunk(capacity));
  if (n < 0) return IoResult{0, errno};
  return IoResult{static_cast<size_t>(n), 0};
}

IoResult writeOnce(int fd, const char* data, size_t size) {
  int n = _write(fd, data, chunk(size));
  if (n < 0) return IoResult{0, errno};
  return IoResult{static_cast<size_t>(n), 0};
}

void prepareToRead(int, size_t) {}

// A text stream's reads do not count file offsets (CR LF comes in as one
// byte), so there is no offset to move back to.
void giveBack(int, size_t) {}

LargeBlock allocateLarge(size_t size) {
  return LargeBlock{static_cast<char*>(malloc(size)), size};
}

void freeLarge(LargeBlock block) { free(block.data); }

LargeBlock growLarge(LargeBlock block, size_t size, size_t) {
  if (size <= block.size) return block;
  void* grown = realloc(block.data, size);
  if (grown == nullptr) return LargeBlock{};
  return LargeBlock{static_cast<char*>(grown), size};
}

// Memory from malloc stays with the process until it is freed.
void discard(char*, size_t) {}

void prepareToWriteFiles() {}

namespace {

// Returns `text`, UTF-8, as UTF-16 for the system's calls; empty where it is
// not UTF-8.
std::wstring wide(const char* text) {
  int size =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
  if (size <= 1) return std::wstring();
  std::wstring result(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, &result[0],
                      size);
  result.resize(static_cast<size_t>(size) - 1);
  return result;
}

// Returns `text`, UTF-16, as UTF-8.
std::string narrow(const wchar_t* text) {
  int size =
      WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return std::string();
  std::string result(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, &result[0], size, nullptr, nullptr);
  result.resize(static_cast<size_t>(size) - 1);
  return result;
}

// Returns the errno value nearest to the system's last error.
int lastError() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    default:
      return EIO;
  }
}

// Opens `path` with `flags`, as bytes.
int openWith(const char* path, int flags, int* fd) {
  std::wstring name = wide(path);
  if (name.empty()) return ENOENT;
  *fd = _wopen(name.c_str(), flags | _O_BINARY | _O_NOINHERIT,
               _S_IREAD | _S_IWRITE);
  return *fd < 0 ? errno : 0;
}

// Makes the folder `path`, whose parent is there, unless it is there.
int makeFolder(const std::wstring& name) {
  if (CreateDirectoryW(name.c_str(), nullptr)) return 0;
  int error = lastError();
  DWORD attributes = GetFileAttributesW(name.c_str());
  if (error == EEXIST && attributes != INVALID_FILE_ATTRIBUTES) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 0 : ENOTDIR;
  }
  return error;
}

}  // namespace

int openToRead(const char* path, int* fd) {
  int error = openWith(path, _O_RDONLY, fd);
  // A folder cannot be opened on Windows: say so, as other systems do.
  DWORD attributes = GetFileAttributesW(wide(path).c_str());
  if (error == EACCES && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return EISDIR;
  }
  return error;
}

int createNew(const char* path, int* fd) {
  return openWith(path, _O_WRONLY | _O_CREAT | _O_EXCL, fd);
}

int closeFile(int fd) { return _close(fd) != 0 ? errno : 0; }

int fileSize(int fd, uint64_t* size) {
  struct _stat64 status;
  if (_fstat64(fd, &status) != 0) return errno;
  if ((status.st_mode & _S_IFDIR) != 0) return EISDIR;
  if ((status.st_mode & _S_IFREG) == 0) return EINVAL;
  *size = static_cast<uint64_t>(status.st_size);
  return 0;
}

int replaceFile(const char* from, const char* to) {
  return MoveFileExW(wide(from).c_str(), wide(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? 0
             : lastError();
}

int removeFile(const char* path) {
  return DeleteFileW(wide(path).c_str()) ? 0 : lastError();
}

int makeFolders(const char* path) {
  std::wstring name = wide(path);
  int error = makeFolder(name);
  if (error != ENOENT) return error;
  // A parent is missing: each in turn from the top, where only the last
  // answer counts. Either slash separates.
  for (size_t slash = name.find_first_of(L"/\\", 1);
       slash != std::wstring::npos;
       slash = name.find_first_of(L"/\\", slash + 1)) {
    makeFolder(name.substr(0, slash));
  }
  return makeFolder(name);
}

int lockFile(const char* path) {
  HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return lastError();
  OVERLAPPED whole = {};
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD,
                  &whole)) {
    int error = lastError();
    CloseHandle(file);
    return error;
  }
  return 0;  // the handle stays open, and with it the lock
}

int listFolder(const char* path, NameList& entries) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((wide(path) + L"/*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return lastError();
  do {
    std::string name = narrow(found.cFileName);
    if (name == "." || name == "..") continue;
    bool is_folder =
        (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
        (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    entries.add(name, is_folder);
  } while (FindNextFileW(search, &found));
  int error = GetLastError() == ERROR_NO_MORE_FILES ? 0 : lastError();
  FindClose(search);
  return error;
}

void arguments(int argc, char** argv, NameList& into) {
  // The C runtime's narrow arguments are in the ANSI code page, which
  // cannot hold every name: the wide command line holds them all. shell32
  // splits it, loaded here and not imported, so that beangen, which never
  // comes here, does not load it at every start.
  using Split = LPWSTR*(WINAPI*)(LPCWSTR, int*);
  HMODULE shell = LoadLibraryW(L"shell32.dll");
  Split split = shell == nullptr
                    ? nullptr
                    : reinterpret_cast<Split>(reinterpret_cast<void*>(
                          GetProcAddress(shell, "CommandLineToArgvW")));
  int count = 0;
  wchar_t** wide_arguments =
      split != nullptr ? split(GetCommandLineW(), &count) : nullptr;
  if (wide_arguments == nullptr) {
    for (int i = 1; i < argc; ++i) into.add(argv[i], false);
    return;
  }
  for (int i = 1; i < count; ++i) into.add(narrow(wide_arguments[i]), false);
  LocalFree(wide_arguments);
}

const char* errorText(int error) {
  static char text[256];
  if (strerror_s(text, sizeof text, error) != 0) return "Unknown error";
  return text;
}

}  // namespace platform
}  // namespace beangen
