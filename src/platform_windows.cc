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
// After windows.h, which it needs.
#include <aclapi.h>

#include <iterator>
#include <string>
#include <vector>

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

unsigned prepareToWriteFiles() {
  unsigned closed = 0;
  for (int fd = 0; fd <= 2; ++fd) {
    if (_get_osfhandle(fd) != -1) continue;
    closed |= 1u << fd;
    // _open() takes the lowest free descriptor: this one.
    int null = _open("NUL", _O_RDWR | _O_BINARY);
    if (null >= 0 && null != fd) _close(null);
  }
  return closed;
}

// _isatty() is true of every character device, the NUL device too: only a
// console takes a console mode.
bool isTerminal(int fd) {
  DWORD mode;
  return _isatty(fd) != 0 &&
         GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), &mode) !=
             0;
}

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
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
      return ENOTSUP;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    default:
      return EIO;
  }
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

// The folders open for the calls inside them: a folder is its index here,
// its path kept. Windows has no calls relative to an open folder, so each
// name is checked for a reparse point where it is used; and each folder is
// held open without sharing its deletion, so that it cannot be moved or
// removed, nor another put at its path, while it is open.
std::vector<std::wstring>& openFolders() {
  static std::vector<std::wstring> folders;
  return folders;
}
std::vector<HANDLE>& folderHandles() {
  static std::vector<HANDLE> handles;
  return handles;
}

// Returns the path of `name` in `folder`; empty for a folder that is not
// open or a name that is not UTF-8.
std::wstring pathIn(int folder, const char* name) {
  std::vector<std::wstring>& folders = openFolders();
  std::wstring file = wide(name);
  if (folder < 0 || static_cast<size_t>(folder) >= folders.size() ||
      folders[folder].empty() || file.empty()) {
    return std::wstring();
  }
  return folders[folder] + L"\\" + file;
}

// Returns the path of `name` in `folder` for a call that changes what is
// there, in `*path`, where the folder's path still reaches the folder held
// open; else kMoved. Windows refuses to move a folder held so; where a file
// system moves it all the same, nothing is written in what took its place.
int changeablePathIn(int folder, const char* name, std::wstring* path) {
  *path = pathIn(folder, name);
  if (path->empty()) return ENOENT;
  BY_HANDLE_FILE_INFORMATION held;
  if (!GetFileInformationByHandle(folderHandles()[folder], &held)) {
    return lastError();
  }
  HANDLE now = CreateFileW(
      openFolders()[folder].c_str(), FILE_READ_ATTRIBUTES,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
      nullptr);
  if (now == INVALID_HANDLE_VALUE) return kMoved;
  BY_HANDLE_FILE_INFORMATION found;
  bool same = GetFileInformationByHandle(now, &found) &&
              found.dwVolumeSerialNumber == held.dwVolumeSerialNumber &&
              found.nFileIndexHigh == held.nFileIndexHigh &&
              found.nFileIndexLow == held.nFileIndexLow;
  CloseHandle(now);
  return same ? 0 : kMoved;
}

// Returns the error for the file `path` where a regular file should be, by
// its attributes without following a reparse point, or 0.
int regularFileError(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return lastError();
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return kIsLink;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EISDIR;
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return kIsSpecial;
  return 0;
}

// Describes the open `file` in `*about`. Returns 0 for a regular file on a
// disk, else kIsSpecial, kIsLink, EISDIR or the system's error.
int regularFileError(HANDLE file, BY_HANDLE_FILE_INFORMATION* about) {
  if (GetFileType(file) != FILE_TYPE_DISK) return kIsSpecial;
  if (!GetFileInformationByHandle(file, about)) return lastError();
  if ((about->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return kIsLink;
  }
  if ((about->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EISDIR;
  return 0;
}

// Opens the file `path` for reading, through a reparse point only where
// `follow` allows, and checks that it is a regular file on a disk.
int openRegular(const std::wstring& path, bool follow, int* fd,
                FileInfo* info) {
  if (path.empty()) return ENOENT;
  DWORD flags =
      FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, flags, nullptr);
  if (file == INVALID_HANDLE_VALUE) return lastError();
  BY_HANDLE_FILE_INFORMATION about;
  int error = regularFileError(file, &about);
  if (error == 0) {
    *fd = _open_osfhandle(reinterpret_cast<intptr_t>(file),
                          _O_RDONLY | _O_BINARY);
    if (*fd < 0) error = EMFILE;
  }
  if (error != 0) {
    CloseHandle(file);
    return error;
  }
  info->size = (uint64_t{about.nFileSizeHigh} << 32) | about.nFileSizeLow;
  info->device = about.dwVolumeSerialNumber;
  info->index = (uint64_t{about.nFileIndexHigh} << 32) | about.nFileIndexLow;
  return 0;
}

// Opens the folder `path` and puts the index of the new open folder in
// `*folder`.
int keepFolder(std::wstring path, int* folder) {
  HANDLE held = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (held == INVALID_HANDLE_VALUE) return lastError();
  std::vector<std::wstring>& folders = openFolders();
  folders.push_back(std::move(path));
  folderHandles().push_back(held);
  *folder = static_cast<int>(folders.size() - 1);
  return 0;
}

}  // namespace

int openToRead(const char* path, int* fd, FileInfo* info) {
  return openRegular(wide(path), true, fd, info);
}

int closeFile(int fd) { return _close(fd) != 0 ? errno : 0; }

int makeFolders(const char* path) {
  std::wstring name = wide(path);
  int error = makeFolder(name);
  if (error != ENOENT) return error;
  // A parent is missing: each in turn from the top. Either slash
  // separates. Where the folder still cannot be made, the first parent that
  // could not be made says why.
  int parent_error = 0;
  for (size_t slash = name.find_first_of(L"/\\", 1);
       slash != std::wstring::npos;
       slash = name.find_first_of(L"/\\", slash + 1)) {
    int made = makeFolder(name.substr(0, slash));
    if (parent_error == 0) parent_error = made;
  }
  error = makeFolder(name);
  return error == ENOENT && parent_error != 0 ? parent_error : error;
}

int openFolder(const char* path, int* folder) {
  std::wstring name = wide(path);
  DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return lastError();
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return ENOTDIR;
  return keepFolder(name, folder);
}

int openFolderIn(int folder, const char* name, bool make, int* opened) {
  std::wstring path;
  if (int error = changeablePathIn(folder, name, &path)) return error;
  if (make && !CreateDirectoryW(path.c_str(), nullptr) &&
      GetLastError() != ERROR_ALREADY_EXISTS) {
    return lastError();
  }
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return lastError();
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return kIsLink;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return ENOTDIR;
  return keepFolder(path, opened);
}

void closeFolder(int folder) {
  std::vector<std::wstring>& folders = openFolders();
  if (folder >= 0 && static_cast<size_t>(folder) < folders.size() &&
      !folders[folder].empty()) {
    folders[folder].clear();
    CloseHandle(folderHandles()[folder]);
  }
}

int openToReadIn(int folder, const char* name, int* fd, FileInfo* info) {
  return openRegular(pathIn(folder, name), false, fd, info);
}

int createIn(int folder, const char* name, int* fd) {
  std::wstring path;
  if (int error = changeablePathIn(folder, name, &path)) return error;
  // CREATE_NEW fails where anything is, a reparse point included.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return lastError();
  *fd =
      _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
  if (*fd < 0) {
    CloseHandle(file);
    return EMFILE;
  }
  return 0;
}

int renameIn(int folder, const char* from, const char* to, Move how) {
  // No move of Windows' puts two files in each other's place in one step.
  if (how == Move::kExchange) return ENOTSUP;
  std::wstring source;
  if (int error = changeablePathIn(folder, from, &source)) return error;
  std::wstring target = pathIn(folder, to);
  if (target.empty()) return ENOENT;
  // A reparse point at `to` is replaced itself, not followed. Without
  // MOVEFILE_REPLACE_EXISTING the move fails where anything is at `to`, on
  // every file system, FAT too.
  DWORD flags = MOVEFILE_WRITE_THROUGH |
                (how == Move::kReplace ? MOVEFILE_REPLACE_EXISTING : DWORD{0});
  return MoveFileExW(source.c_str(), target.c_str(), flags) ? 0 : lastError();
}

int linkIn(int folder, const char* from, const char* to) {
  std::wstring source;
  if (int error = changeablePathIn(folder, from, &source)) return error;
  std::wstring target = pathIn(folder, to);
  if (target.empty()) return ENOENT;
  return CreateHardLinkW(target.c_str(), source.c_str(), nullptr) ? 0
                                                                  : lastError();
}

int removeIn(int folder, const char* name) {
  std::wstring path;
  if (int error = changeablePathIn(folder, name, &path)) return error;
  if (int error = regularFileError(path)) return error;
  return DeleteFileW(path.c_str()) ? 0 : lastError();
}

int lockIn(int folder, const char* name, int* lock) {
  std::wstring path;
  if (int error = changeablePathIn(folder, name, &path)) return error;
  const DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
  const DWORD kFlags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShare,
                            nullptr, OPEN_ALWAYS, kFlags, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    int written = lastError();
    if (written != EACCES) return written;
    // LockFileEx() needs no write access: an existing lock file read will do.
    file = CreateFileW(path.c_str(), GENERIC_READ, kShare, nullptr,
                       OPEN_EXISTING, kFlags, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      int error = lastError();
      return error == ENOENT ? written : error;
    }
  }
  BY_HANDLE_FILE_INFORMATION about;
  int error = regularFileError(file, &about);
  if (error == 0) {
    OVERLAPPED whole = {};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD,
                    &whole)) {
      error = lastError();
    }
  }
  if (error == 0) {
    // Open until unlock(), and with it the lock.
    *lock = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY);
    if (*lock < 0) error = EMFILE;
  }
  if (error != 0) CloseHandle(file);
  return error;
}

void unlock(int lock) { _close(lock); }

namespace {

// Flushes each file of `targets` not yet taken, taking them one at a time,
// with others that do the same.
struct Flusher {
  FlushTarget* targets;
  size_t count;
  volatile LONG next = 0;

  void run() {
    for (;;) {
      size_t i = static_cast<size_t>(InterlockedIncrement(&next) - 1);
      if (i >= count) return;
      FlushTarget& target = targets[i];
      std::wstring path = pathIn(target.folder, target.name);
      if (path.empty()) {
        target.error = ENOENT;
        continue;
      }
      // FlushFileBuffers needs a handle that may write.
      HANDLE file = CreateFileW(
          path.c_str(), GENERIC_WRITE,
          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
          OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
      if (file == INVALID_HANDLE_VALUE) {
        target.error = lastError();
        continue;
      }
      BY_HANDLE_FILE_INFORMATION about;
      target.error = regularFileError(file, &about);
      if (target.error == 0 && !FlushFileBuffers(file)) {
        target.error = lastError();
        if (target.error == ENOTSUP) target.error = 0;
      }
      CloseHandle(file);
    }
  }
};

DWORD WINAPI runFlusher(LPVOID flusher) {
  static_cast<Flusher*>(flusher)->run();
  return 0;
}

}  // namespace

void flushFilesIn(FlushTarget* targets, size_t count) {
  // A flush waits on the disk, not the processor: many at once let the
  // system write them together.
  constexpr size_t kPerThread = 16;
  constexpr size_t kMostThreads = 63;
  Flusher flusher{targets, count};
  HANDLE threads[kMostThreads];
  size_t started = 0;
  size_t wanted = count / kPerThread;
  if (wanted > kMostThreads) wanted = kMostThreads;
  while (started < wanted) {
    HANDLE thread = CreateThread(nullptr, 64 << 10, runFlusher, &flusher,
                                 STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (thread == nullptr) break;
    threads[started++] = thread;
  }
  flusher.run();
  if (started > 0) {
    WaitForMultipleObjects(static_cast<DWORD>(started), threads, TRUE,
                           INFINITE);
  }
  for (size_t i = 0; i < started; ++i) CloseHandle(threads[i]);
}

// NTFS keeps a folder's entries in its journal, and each move is written
// through (MOVEFILE_WRITE_THROUGH).
int flushFolderIn(int) { return 0; }

int realPathOf(int folder, const char*, NameReceiver& into) {
  std::vector<HANDLE>& handles = folderHandles();
  if (folder < 0 || static_cast<size_t>(folder) >= handles.size() ||
      openFolders()[folder].empty()) {
    return EBADF;
  }
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD size = GetFinalPathNameByHandleW(
        handles[folder], &path[0], static_cast<DWORD>(path.size()),
        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (size == 0) return lastError();
    if (size < path.size()) {
      path.resize(size);
      break;
    }
    path.assign(size + 1, L'\0');
  }
  // \\?\C:\x is C:/x, and \\?\UNC\server\share\x is //server/share/x.
  if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) {
    path = L"\\" + path.substr(7);
  } else if (path.compare(0, 4, L"\\\\?\\") == 0) {
    path = path.substr(4);
  }
  for (wchar_t& c : path) {
    if (c == L'\\') c = L'/';
  }
  into.take(narrow(path.c_str()));
  return 0;
}

namespace {

// Describes the file at `path`, reparse points followed, in `*entry`;
// leaves it kOther where it cannot be opened (a dangling link).
void describeFollowed(const std::wstring& path, EntryInfo* entry) {
  HANDLE file = CreateFileW(
      path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  BY_HANDLE_FILE_INFORMATION about;
  if (GetFileInformationByHandle(file, &about)) {
    bool folder = (about.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (folder) {
      entry->kind = EntryInfo::Kind::kFolder;
    } else if (GetFileType(file) == FILE_TYPE_DISK) {
      entry->kind = EntryInfo::Kind::kFile;
    }
    entry->file.size =
        (uint64_t{about.nFileSizeHigh} << 32) | about.nFileSizeLow;
    entry->file.device = about.dwVolumeSerialNumber;
    entry->file.index =
        (uint64_t{about.nFileIndexHigh} << 32) | about.nFileIndexLow;
  }
  CloseHandle(file);
}

// Gives `entries` the entries of the folder `path`, reparse points followed
// where `follow` asks.
int listPath(const std::wstring& path, bool follow, EntryReceiver& entries) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return lastError();
  do {
    std::string name = narrow(found.cFileName);
    if (name == "." || name == "..") continue;
    EntryInfo entry;
    DWORD attributes = found.dwFileAttributes;
    if (follow) {
      describeFollowed(path + L"\\" + found.cFileName, &entry);
    } else if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
      entry.kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                       ? EntryInfo::Kind::kFolder
                       : EntryInfo::Kind::kFile;
    }
    entries.take(name, entry);
  } while (FindNextFileW(search, &found));
  int error = GetLastError() == ERROR_NO_MORE_FILES ? 0 : lastError();
  FindClose(search);
  return error;
}

}  // namespace

int listFolder(const char* path, FileInfo* about, EntryReceiver& entries) {
  std::wstring name = wide(path);
  if (name.empty()) return ENOENT;
  EntryInfo self;
  describeFollowed(name, &self);
  if (self.kind != EntryInfo::Kind::kFolder) {
    DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes == INVALID_FILE_ATTRIBUTES ? lastError() : ENOTDIR;
  }
  *about = self.file;
  return listPath(name, true, entries);
}

int listFolderIn(int folder, EntryReceiver& entries) {
  std::vector<std::wstring>& folders = openFolders();
  if (folder < 0 || static_cast<size_t>(folder) >= folders.size() ||
      folders[folder].empty()) {
    return EBADF;
  }
  return listPath(folders[folder], false, entries);
}

void arguments(int argc, char** argv, NameReceiver& into) {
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
    for (int i = 1; i < argc; ++i) into.take(argv[i]);
    return;
  }
  for (int i = 1; i < count; ++i) into.take(narrow(wide_arguments[i]));
  LocalFree(wide_arguments);
}

namespace {

// The calls of advapi32 that the rule of trust needs, loaded here and not
// imported, so that beangen, which never comes here, does not load it.
struct SecurityCalls {
  using OpenToken = BOOL(WINAPI*)(HANDLE, DWORD, PHANDLE);
  using TokenInformation = BOOL(WINAPI*)(HANDLE, TOKEN_INFORMATION_CLASS,
                                         LPVOID, DWORD, PDWORD);
  using SecurityInfo = DWORD(WINAPI*)(HANDLE, SE_OBJECT_TYPE,
                                      SECURITY_INFORMATION, PSID*, PSID*, PACL*,
                                      PACL*, PSECURITY_DESCRIPTOR*);
  using AccountName = BOOL(WINAPI*)(LPCWSTR, PSID, LPWSTR, LPDWORD, LPWSTR,
                                    LPDWORD, PSID_NAME_USE);
  OpenToken open_token = nullptr;
  TokenInformation token_information = nullptr;
  SecurityInfo security_info = nullptr;
  AccountName account_name = nullptr;
};

// Returns advapi32's calls, each null where it is not there.
const SecurityCalls& securityCalls() {
  static const SecurityCalls calls = [] {
    SecurityCalls loaded;
    HMODULE library = LoadLibraryW(L"advapi32.dll");
    if (library == nullptr) return loaded;
    auto find = [library](const char* name) {
      return reinterpret_cast<void*>(GetProcAddress(library, name));
    };
    loaded.open_token =
        reinterpret_cast<SecurityCalls::OpenToken>(find("OpenProcessToken"));
    loaded.token_information =
        reinterpret_cast<SecurityCalls::TokenInformation>(
            find("GetTokenInformation"));
    loaded.security_info =
        reinterpret_cast<SecurityCalls::SecurityInfo>(find("GetSecurityInfo"));
    loaded.account_name =
        reinterpret_cast<SecurityCalls::AccountName>(find("LookupAccountSidW"));
    return loaded;
  }();
  return calls;
}

// Returns `sid` as text, "S-1-5-18"; empty for no valid SID.
std::string sidText(const void* sid) {
  const SID* about = static_cast<const SID*>(sid);
  if (about == nullptr || about->Revision != 1) return std::string();
  uint64_t authority = 0;
  for (BYTE part : about->IdentifierAuthority.Value) {
    authority = (authority << 8) | part;
  }
  std::string text = "S-1-" + std::to_string(authority);
  for (BYTE i = 0; i < about->SubAuthorityCount; ++i) {
    text += "-" + std::to_string(about->SubAuthority[i]);
  }
  return text;
}

// Returns the name of the account `sid`, "DOMAIN\\name" or "name"; empty
// where the system knows none.
std::string accountName(const void* sid) {
  const SecurityCalls& calls = securityCalls();
  if (calls.account_name == nullptr || sid == nullptr) return std::string();
  wchar_t name[256], domain[256];
  DWORD name_size = 256, domain_size = 256;
  SID_NAME_USE use;
  if (!calls.account_name(nullptr, const_cast<PSID>(sid), name, &name_size,
                          domain, &domain_size, &use)) {
    return std::string();
  }
  std::string account = narrow(name);
  return domain[0] == L'\0' ? account : narrow(domain) + "\\" + account;
}

// Returns `rights` with their generic rights mapped to a file's own.
uint32_t specificRights(uint32_t rights) {
  if ((rights & GENERIC_READ) != 0) rights |= FILE_GENERIC_READ;
  if ((rights & GENERIC_WRITE) != 0) rights |= FILE_GENERIC_WRITE;
  if ((rights & GENERIC_EXECUTE) != 0) rights |= FILE_GENERIC_EXECUTE;
  if ((rights & GENERIC_ALL) != 0) rights |= FILE_ALL_ACCESS;
  return rights & ~(GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE |
                    GENERIC_ALL | MAXIMUM_ALLOWED);
}

// Gives `into` the file or folder `path`, opened without following a
// reparse point, and puts its identity in `*id`. Returns ENOENT where it is
// not there.
int giveOwnership(const std::wstring& path, const std::string& shown,
                  OwnershipReceiver& into, BY_HANDLE_FILE_INFORMATION* id) {
  const SecurityCalls& calls = securityCalls();
  if (calls.security_info == nullptr) return ENOSYS;
  HANDLE file = CreateFileW(
      path.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
      nullptr);
  if (file == INVALID_HANDLE_VALUE) return lastError();
  PSID owner = nullptr;
  PACL list = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  int error = 0;
  if (!GetFileInformationByHandle(file, id)) {
    error = lastError();
  } else if (calls.security_info(
                 file, SE_FILE_OBJECT,
                 OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                 nullptr, &list, nullptr, &descriptor) != 0) {
    error = EACCES;
  }
  CloseHandle(file);
  if (error != 0) return error;
  Ownership entry;
  bool folder = (id->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  entry.kind = (id->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0
                   ? Ownership::Kind::kLink
               : folder ? Ownership::Kind::kFolder
                        : Ownership::Kind::kFile;
  entry.path = shown;
  // Names, which may take the system long to find, only of those that a
  // diagnostic may name: owners and writers but the user and the
  // administrators.
  RunningUser user;
  runningUser(&user);
  auto named = [&user](const std::string& sid, const void* address) {
    if (sid == user.sid) return std::string();
    for (size_t i = 0; i < user.administrator_count; ++i) {
      if (sid == user.administrators[i]) return std::string();
    }
    return accountName(address);
  };
  std::string owner_text = sidText(owner);
  std::string owner_name = named(owner_text, owner);
  entry.owner = owner_text.empty() ? std::string_view("?") : owner_text;
  entry.owner_name = owner_name;
  // The SIDs and names stay here while `into` takes them.
  std::vector<std::string> sids, names;
  std::vector<AccessEntry> entries;
  if (list != nullptr) {
    sids.reserve(list->AceCount);
    names.reserve(list->AceCount);
    const BYTE* at = reinterpret_cast<const BYTE*>(list) + sizeof(ACL);
    for (WORD i = 0; i < list->AceCount; ++i) {
      const ACE_HEADER* header = reinterpret_cast<const ACE_HEADER*>(at);
      AccessEntry access;
      access.inherit_only = (header->AceFlags & INHERIT_ONLY_ACE) != 0;
      if (header->AceType == ACCESS_ALLOWED_ACE_TYPE ||
          header->AceType == ACCESS_DENIED_ACE_TYPE ||
          header->AceType == ACCESS_ALLOWED_CALLBACK_ACE_TYPE ||
          header->AceType == ACCESS_DENIED_CALLBACK_ACE_TYPE) {
        const ACCESS_ALLOWED_ACE* ace =
            reinterpret_cast<const ACCESS_ALLOWED_ACE*>(at);
        access.allows = header->AceType == ACCESS_ALLOWED_ACE_TYPE ||
                        header->AceType == ACCESS_ALLOWED_CALLBACK_ACE_TYPE;
        access.rights = specificRights(ace->Mask);
        sids.push_back(sidText(&ace->SidStart));
        const uint32_t kWrites = ~uint32_t{FILE_GENERIC_READ | FILE_EXECUTE};
        names.push_back(access.allows && !access.inherit_only &&
                                (access.rights & kWrites) != 0
                            ? named(sids.back(), &ace->SidStart)
                            : std::string());
      } else {
        // Another kind of entry that may allow: taken as one that lets
        // anyone do anything.
        access.allows = true;
        access.rights = FILE_ALL_ACCESS;
        sids.push_back("S-1-1-0");
        names.emplace_back();
      }
      entries.push_back(access);
      at += header->AceSize;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
      entries[i].who = sids[i];
      entries[i].name = names[i];
    }
  }
  entry.entries = entries.data();
  entry.entry_count = entries.size();
  into.take(entry);
  LocalFree(descriptor);
  return 0;
}

// Returns the path that `path`, one that GetFinalPathNameByHandle gives
// ("\\?\C:\..." or "\\?\UNC\server\share\..."), is known by: "C:\...",
// "\\server\share\...".
std::string shownPath(const std::wstring& path) {
  const std::wstring kUnc = L"\\\\?\\UNC\\";
  const std::wstring kLocal = L"\\\\?\\";
  if (path.compare(0, kUnc.size(), kUnc) == 0) {
    return "\\\\" + narrow(path.c_str() + kUnc.size());
  }
  if (path.compare(0, kLocal.size(), kLocal) == 0) {
    return narrow(path.c_str() + kLocal.size());
  }
  return narrow(path.c_str());
}

// The administrators: the system itself, the Administrators group and the
// installer service, who own and may change what Windows is made of.
const std::string_view kAdministrators[] = {
    "S-1-5-18", "S-1-5-32-544",
    "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"};

}  // namespace

void runningUser(RunningUser* user) {
  static const std::string sid = [] {
    const SecurityCalls& calls = securityCalls();
    HANDLE token = nullptr;
    if (calls.open_token == nullptr || calls.token_information == nullptr ||
        !calls.open_token(GetCurrentProcess(), TOKEN_QUERY, &token)) {
      return std::string();
    }
    std::vector<BYTE> buffer(256);
    DWORD size = 0;
    bool got =
        calls.token_information(token, TokenUser, buffer.data(),
                                static_cast<DWORD>(buffer.size()), &size) != 0;
    if (!got && size > buffer.size()) {
      buffer.resize(size);
      got = calls.token_information(token, TokenUser, buffer.data(), size,
                                    &size) != 0;
    }
    CloseHandle(token);
    return got ? sidText(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid)
               : std::string();
  }();
  user->sid = sid.empty() ? std::string_view("?") : std::string_view(sid);
  user->administrators = kAdministrators;
  user->administrator_count = std::size(kAdministrators);
}

int describeChain(const char*, int folder, const char* name,
                  OwnershipReceiver& into) {
  std::vector<std::wstring>& folders = openFolders();
  if (folder < 0 || static_cast<size_t>(folder) >= folders.size() ||
      folders[folder].empty()) {
    return EBADF;
  }
  HANDLE held = folderHandles()[folder];
  BY_HANDLE_FILE_INFORMATION held_id, id;
  if (!GetFileInformationByHandle(held, &held_id)) return lastError();
  // The folder's path with every reparse point resolved, each folder of it
  // looked at from the root down: a folder that no other user can change
  // keeps the one below it in place.
  std::wstring real(MAX_PATH, L'\0');
  DWORD size = GetFinalPathNameByHandleW(held, &real[0],
                                         static_cast<DWORD>(real.size()), 0);
  if (size >= real.size()) {
    real.resize(size);
    size = GetFinalPathNameByHandleW(held, &real[0],
                                     static_cast<DWORD>(real.size()), 0);
  }
  if (size == 0 || size >= real.size()) return lastError();
  real.resize(size);
  while (real.size() > 1 && real.back() == L'\\') real.pop_back();
  // The root: "\\?\C:\", or "\\?\UNC\server\share\".
  size_t root = real.compare(0, 8, L"\\\\?\\UNC\\") == 0
                    ? real.find(L'\\', real.find(L'\\', 8) + 1)
                    : real.find(L'\\', 4);
  if (root == std::wstring::npos) root = real.size();
  for (size_t end = root;;) {
    std::wstring prefix = real.substr(0, end);
    if (end == root) prefix += L'\\';
    if (int error = giveOwnership(prefix, shownPath(prefix), into, &id)) {
      return error;
    }
    if (end >= real.size()) break;
    size_t slash = real.find(L'\\', end + 1);
    end = slash == std::wstring::npos ? real.size() : slash;
  }
  if (id.dwVolumeSerialNumber != held_id.dwVolumeSerialNumber ||
      id.nFileIndexHigh != held_id.nFileIndexHigh ||
      id.nFileIndexLow != held_id.nFileIndexLow) {
    return kMoved;
  }
  if (name[0] == '\0') return 0;
  std::wstring file = real + L"\\" + wide(name);
  int error = giveOwnership(file, shownPath(file), into, &id);
  return error == ENOENT ? 0 : error;
}

const char* errorText(int error) {
  static char text[256];
  if (strerror_s(text, sizeof text, error) != 0) return "Unknown error";
  return text;
}

}  // namespace platform
}  // namespace beangen
