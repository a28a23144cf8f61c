// The platform calls on Linux, macOS and other POSIX systems.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cassert>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform.h"

// What Linux alone has: a pipe's size, huge pages, a block grown by moving
// its pages, a move that refuses to replace. A portable build
// (-DBEANGEN_PORTABLE_POSIX=ON) leaves them out, so that the code that macOS
// and the BSDs run is the code its tests run here.
#if defined(__linux__) && !defined(BEANGEN_PORTABLE_POSIX)
#define BEANGEN_LINUX_CALLS 1
#else
#define BEANGEN_LINUX_CALLS 0
#endif

namespace beangen {
namespace platform {

namespace {

// Waits until `fd`, which is non-blocking, is ready for `events`. Returns 0,
// or the errno of a failed wait (EINTR included, for the caller to retry).
int waitUntilReady(int fd, short events) {
  struct pollfd ready = {fd, events, 0};
  return poll(&ready, 1, -1) < 0 ? errno : 0;
}

// Makes one read or write with `call`, which returns what the system call
// does; where a non-blocking descriptor would block, waits until it is
// ready for `events` and calls again.
template <typename Call>
IoResult callWhenReady(int fd, short events, Call call) {
  for (;;) {
    ssize_t n = call();
    if (n >= 0) return IoResult{static_cast<size_t>(n), 0};
    int error = errno;
    if (error != EAGAIN && error != EWOULDBLOCK) return IoResult{0, error};
    error = waitUntilReady(fd, events);
    if (error != 0) return IoResult{0, error};
  }
}

}  // namespace

// A descriptor may be non-blocking, as an event loop hands its pipes to a
// child: where a call would block, wait for the descriptor and call again.
IoResult readOnce(int fd, char* buffer, size_t capacity) {
  return callWhenReady(fd, POLLIN,
                       [&] { return ::read(fd, buffer, capacity); });
}

IoResult writeOnce(int fd, const char* data, size_t size) {
  return callWhenReady(fd, POLLOUT, [&] { return ::write(fd, data, size); });
}

void prepareToRead(int fd, size_t size) {
#if BEANGEN_LINUX_CALLS
  struct stat status;
  if (fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode) &&
      size <= static_cast<size_t>(INT_MAX)) {
    // The size only grows, and a refusal (a per-user limit) changes nothing.
    int current = fcntl(fd, F_GETPIPE_SZ);
    if (current >= 0 && static_cast<size_t>(current) < size) {
      fcntl(fd, F_SETPIPE_SZ, static_cast<int>(size));
    }
  }
#else
  static_cast<void>(fd);
  static_cast<void>(size);
#endif
}

void giveBack(int fd, size_t count) {
  struct stat status;
  if (count == 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    return;
  }
  lseek(fd, -static_cast<off_t>(count), SEEK_CUR);
}

namespace {

// Whether large blocks are mapped and aligned to huge pages (Linux), or come
// from malloc (elsewhere: macOS, the BSDs, WebAssembly, whose memory a
// mapping cut at its ends would never give back).
constexpr bool kHugePageBlocks = BEANGEN_LINUX_CALLS != 0;

// Unmaps the `size` bytes at `at`. Returns whether the system took them
// back; a mapping of the tool's own is always taken back whole.
bool unmap(void* at, size_t size) {
  int unmapped = munmap(at, size);
  assert(unmapped == 0);
  return unmapped == 0;
}

}  // namespace

LargeBlock allocateLarge(size_t size) {
  if (!kHugePageBlocks || size < kHugePage) {
    return LargeBlock{static_cast<char*>(std::malloc(size)), size};
  }
  size_t rounded = (size + kHugePage - 1) & ~(kHugePage - 1);
  if (rounded < size || rounded + kHugePage < rounded) return LargeBlock{};
  // Map a huge page more than needed, then unmap the unaligned ends; where
  // an end will not go, the whole mapping goes, and malloc gives the block.
  size_t total = rounded + kHugePage;
  void* mapped = mmap(nullptr, total, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return LargeBlock{};
  uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
  uintptr_t aligned = (start + kHugePage - 1) & ~(uintptr_t{kHugePage} - 1);
  size_t head = aligned - start;
  size_t tail = total - head - rounded;
  if (head > 0 && !unmap(mapped, head)) {
    unmap(mapped, total);
    return LargeBlock{static_cast<char*>(std::malloc(size)), size};
  }
  if (tail > 0 && !unmap(reinterpret_cast<void*>(aligned + rounded), tail)) {
    unmap(reinterpret_cast<void*>(aligned), rounded + tail);
    return LargeBlock{static_cast<char*>(std::malloc(size)), size};
  }
#if BEANGEN_LINUX_CALLS
  madvise(reinterpret_cast<void*>(aligned), rounded, MADV_HUGEPAGE);
#endif
  return LargeBlock{reinterpret_cast<char*>(aligned), rounded};
}

void freeLarge(LargeBlock block) {
  if (block.data == nullptr) return;
  if (!kHugePageBlocks || block.size < kHugePage) {
    std::free(block.data);
  } else {
    unmap(block.data, block.size);
  }
}

LargeBlock growLarge(LargeBlock block, size_t size, size_t keep) {
  if (size <= block.size) return block;
#if BEANGEN_LINUX_CALLS
  if (block.data != nullptr && block.size >= kHugePage) {
    size_t rounded = (size + kHugePage - 1) & ~(kHugePage - 1);
    if (rounded < size) return LargeBlock{};
    // Where it is if the addresses after it are free, which a 32-bit
    // address space may need: a move takes the old and the new size at once.
    void* moved = mremap(block.data, block.size, rounded, 0);
    if (moved == MAP_FAILED) {
      moved = mremap(block.data, block.size, rounded, MREMAP_MAYMOVE);
    }
    if (moved == MAP_FAILED) return LargeBlock{};
    madvise(moved, rounded, MADV_HUGEPAGE);
    return LargeBlock{static_cast<char*>(moved), rounded};
  }
#endif
  if (!kHugePageBlocks) {
    // realloc keeps the block where it can, and moves the bytes otherwise.
    void* grown = std::realloc(block.data, size);
    if (grown == nullptr) return LargeBlock{};
    return LargeBlock{static_cast<char*>(grown), size};
  }
  LargeBlock grown = allocateLarge(size);
  if (grown.data == nullptr) return grown;
  if (keep > 0) std::memcpy(grown.data, block.data, keep);
  freeLarge(block);
  return grown;
}

void discard(char* data, size_t size) {
#ifdef MADV_DONTNEED
  const uintptr_t kPage = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  uintptr_t start = reinterpret_cast<uintptr_t>(data);
  uintptr_t first = (start + kPage - 1) & ~(kPage - 1);
  uintptr_t end = (start + size) & ~(kPage - 1);
  if (first < end) {
    madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
  }
#else
  static_cast<void>(data);
  static_cast<void>(size);
#endif
}

const char* errorText(int error) { return std::strerror(error); }

unsigned prepareToWriteFiles() {
  signal(SIGXFSZ, SIG_IGN);
  unsigned closed = 0;
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    closed |= 1u << fd;
    // open() takes the lowest free descriptor: this one.
    int null = open("/dev/null", O_RDWR | O_NOCTTY);
    if (null >= 0 && null != fd) close(null);
  }
  return closed;
}

bool isTerminal(int fd) { return isatty(fd) == 1; }

namespace {

// Opens `name` in `folder` with `flags`, retrying an interrupted call.
int openRetrying(int folder, const char* name, int flags, int* fd) {
  do {
    *fd = openat(folder, name, flags | O_CLOEXEC, 0666);
  } while (*fd < 0 && errno == EINTR);
  return *fd < 0 ? errno : 0;
}

// Returns the error for a file of `mode` where a regular file should be, or
// 0 for a regular file.
int regularFileError(mode_t mode) {
  if (S_ISREG(mode)) return 0;
  if (S_ISLNK(mode)) return kIsLink;
  if (S_ISDIR(mode)) return EISDIR;
  return kIsSpecial;
}

// Opens the regular file `name` in `folder` for reading, following a link
// there where `follow` allows. The kind is looked at before the file is
// opened, so that a pipe or device is never opened, and again after, in
// case it changed between the two.
int openRegular(int folder, const char* name, bool follow, int* fd,
                FileInfo* info) {
  struct stat status;
  if (fstatat(folder, name, &status, follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
    return errno;
  }
  if (int error = regularFileError(status.st_mode)) return error;
  int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | (follow ? 0 : O_NOFOLLOW);
  if (int error = openRetrying(folder, name, flags, fd)) {
    return error == ELOOP ? kIsLink : error;
  }
  int error =
      fstat(*fd, &status) != 0 ? errno : regularFileError(status.st_mode);
  if (error != 0) {
    close(*fd);
    return error;
  }
  info->size = static_cast<uint64_t>(status.st_size);
  info->device = static_cast<uint64_t>(status.st_dev);
  info->index = static_cast<uint64_t>(status.st_ino);
  return 0;
}

// Returns the error of a flush of `fd`, retried where interrupted; 0 where
// the file system has nothing to flush (EINVAL, ENOTSUP, ENOSYS).
int flushOpen(int fd, bool data_only) {
  int result;
  do {
#if BEANGEN_LINUX_CALLS
    result = data_only ? fdatasync(fd) : fsync(fd);
#else
    static_cast<void>(data_only);
    result = fsync(fd);
#endif
  } while (result != 0 && errno == EINTR);
  if (result == 0) return 0;
  int error = errno;
  return error == EINVAL || error == ENOTSUP || error == ENOSYS ? 0 : error;
}

// Makes the entry of the folder `path` in its parent last.
void flushParentOf(const char* path) {
  const char* slash = std::strrchr(path, '/');
  int fd;
  if (slash == nullptr) {
    fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } else if (slash == path) {
    fd = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } else {
    char* parent = strndup(path, static_cast<size_t>(slash - path));
    if (parent == nullptr) return;
    fd = open(parent, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::free(parent);
  }
  if (fd < 0) return;
  flushOpen(fd, false);
  close(fd);
}

// Makes the folder `path`, whose parent is there, unless it is there; a
// folder it makes lasts.
int makeFolder(const char* path) {
  if (mkdir(path, 0777) == 0) {
    flushParentOf(path);
    return 0;
  }
  int error = errno;
  struct stat status;
  if (error == EEXIST && stat(path, &status) == 0) {
    return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
  }
  return error;
}

}  // namespace

int openToRead(const char* path, int* fd, FileInfo* info) {
  return openRegular(AT_FDCWD, path, true, fd, info);
}

int closeFile(int fd) {
  // After EINTR the descriptor is gone on Linux: not closed again.
  return close(fd) != 0 && errno != EINTR ? errno : 0;
}

int makeFolders(const char* path) {
  int error = makeFolder(path);
  if (error != ENOENT) return error;
  // A parent is missing: each in turn from the top. Where the folder still
  // cannot be made, the first parent that could not be made says why.
  char* parents = strdup(path);
  if (parents == nullptr) return ENOMEM;
  int parent_error = 0;
  for (char* slash = std::strchr(parents + 1, '/'); slash != nullptr;
       slash = std::strchr(slash + 1, '/')) {
    *slash = '\0';
    int made = makeFolder(parents);
    if (parent_error == 0) parent_error = made;
    *slash = '/';
  }
  std::free(parents);
  error = makeFolder(path);
  return error == ENOENT && parent_error != 0 ? parent_error : error;
}

int openFolder(const char* path, int* folder) {
  return openRetrying(AT_FDCWD, path, O_RDONLY | O_DIRECTORY, folder);
}

int openFolderIn(int folder, const char* name, bool make, int* opened) {
  if (make && mkdirat(folder, name, 0777) != 0 && errno != EEXIST) {
    return errno;
  }
  int error =
      openRetrying(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW, opened);
  struct stat status;
  if (error != 0 && error != ENOENT &&
      fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
    return S_ISLNK(status.st_mode) ? kIsLink : ENOTDIR;
  }
  return error;
}

void closeFolder(int folder) { close(folder); }

int openToReadIn(int folder, const char* name, int* fd, FileInfo* info) {
  return openRegular(folder, name, false, fd, info);
}

int createIn(int folder, const char* name, int* fd) {
  return openRetrying(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW,
                      fd);
}

int renameIn(int folder, const char* from, const char* to, Move how) {
  switch (how) {
    case Move::kReplace:
      return renameat(folder, from, folder, to) != 0 ? errno : 0;
    case Move::kNoReplace:
#if BEANGEN_LINUX_CALLS
      return renameat2(folder, from, folder, to, RENAME_NOREPLACE) != 0 ? errno
                                                                        : 0;
#else
      return ENOTSUP;
#endif
    case Move::kExchange:
#if BEANGEN_LINUX_CALLS
      return renameat2(folder, from, folder, to, RENAME_EXCHANGE) != 0 ? errno
                                                                       : 0;
#else
      return ENOTSUP;
#endif
  }
  return EINVAL;
}

int linkIn(int folder, const char* from, const char* to) {
  return linkat(folder, from, folder, to, 0) != 0 ? errno : 0;
}

int removeIn(int folder, const char* name) {
  struct stat status;
  if (fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  if (int error = regularFileError(status.st_mode)) return error;
  return unlinkat(folder, name, 0) != 0 ? errno : 0;
}

int lockIn(int folder, const char* name, int* lock) {
  int fd;
  int error = openRetrying(
      folder, name, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, &fd);
  if (error == EROFS || error == EACCES || error == EPERM) {
    // flock() needs no write access: an existing lock file read will do.
    int written = error;
    error = openRetrying(folder, name,
                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, &fd);
    if (error == ENOENT) error = written;
  }
  if (error != 0) return error == ELOOP ? kIsLink : error;
  struct stat status;
  error = fstat(fd, &status) != 0 ? errno : regularFileError(status.st_mode);
  while (error == 0 && flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) error = errno;
  }
  if (error != 0) {
    close(fd);
    return error;
  }
  *lock = fd;  // open until unlock(), and with it the lock
  return 0;
}

void unlock(int lock) { close(lock); }

namespace {

// Flushes each file of `targets` not yet taken, taking them one at a time,
// with others that do the same.
struct Flusher {
  FlushTarget* targets;
  size_t count;
  std::atomic<size_t> next{0};

  void run() {
    for (size_t i; (i = next.fetch_add(1)) < count;) {
      FlushTarget& target = targets[i];
      int fd;
      int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
      target.error = openRetrying(target.folder, target.name, flags, &fd);
      if (target.error != 0) {
        if (target.error == ELOOP) target.error = kIsLink;
        continue;
      }
      struct stat status;
      target.error =
          fstat(fd, &status) != 0 ? errno : regularFileError(status.st_mode);
      if (target.error == 0) target.error = flushOpen(fd, true);
      close(fd);
    }
  }
};

void* runFlusher(void* flusher) {
  static_cast<Flusher*>(flusher)->run();
  return nullptr;
}

}  // namespace

void flushFilesIn(FlushTarget* targets, size_t count) {
  // A flush waits on the disk, not the processor: many at once let the
  // system write them together, in a few commits instead of one each.
  constexpr size_t kPerThread = 16;
  constexpr size_t kMostThreads = 63;
  Flusher flusher{targets, count};
  pthread_t threads[kMostThreads];
  size_t started = 0;
  size_t wanted = count / kPerThread;
  if (wanted > kMostThreads) wanted = kMostThreads;
  while (started < wanted && pthread_create(&threads[started], nullptr,
                                            runFlusher, &flusher) == 0) {
    ++started;
  }
  flusher.run();
  for (size_t i = 0; i < started; ++i) pthread_join(threads[i], nullptr);
}

int flushFolderIn(int folder) {
  int error = flushOpen(folder, false);
  return error == EBADF ? 0 : error;
}

int realPathOf(int folder, const char* path, NameReceiver& into) {
  char* real = realpath(path, nullptr);
  if (real == nullptr) return errno;
  struct stat reached, held;
  int error = 0;
  if (stat(real, &reached) != 0 || fstat(folder, &held) != 0) {
    error = errno;
  } else if (reached.st_dev != held.st_dev || reached.st_ino != held.st_ino) {
    error = kMoved;
  } else {
    into.take(real);
  }
  std::free(real);
  return error;
}

namespace {

// Gives `entries` the entries of the open folder stream `folder`, each
// described by fstatat() with `flags`, and closes the stream.
int listOpen(DIR* folder, int flags, EntryReceiver& entries) {
  int error = 0;
  for (;;) {
    errno = 0;
    struct dirent* entry = readdir(folder);
    if (entry == nullptr) {
      error = errno;
      break;
    }
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    EntryInfo info;
    struct stat status;
    if (fstatat(dirfd(folder), name, &status, flags) == 0) {
      if (S_ISREG(status.st_mode)) {
        info.kind = EntryInfo::Kind::kFile;
      } else if (S_ISDIR(status.st_mode)) {
        info.kind = EntryInfo::Kind::kFolder;
      }
      info.file.size = static_cast<uint64_t>(status.st_size);
      info.file.device = static_cast<uint64_t>(status.st_dev);
      info.file.index = static_cast<uint64_t>(status.st_ino);
    }
    entries.take(name, info);
  }
  closedir(folder);
  return error;
}

}  // namespace

int listFolder(const char* path, FileInfo* about, EntryReceiver& entries) {
  DIR* folder = opendir(path);
  if (folder == nullptr) return errno;
  struct stat status;
  if (fstat(dirfd(folder), &status) != 0) {
    int error = errno;
    closedir(folder);
    return error;
  }
  about->size = static_cast<uint64_t>(status.st_size);
  about->device = static_cast<uint64_t>(status.st_dev);
  about->index = static_cast<uint64_t>(status.st_ino);
  return listOpen(folder, 0, entries);
}

int listFolderIn(int folder, EntryReceiver& entries) {
  // A stream of its own, from the start, for each listing.
  int fd;
  if (int error = openRetrying(folder, ".", O_RDONLY | O_DIRECTORY, &fd)) {
    return error;
  }
  DIR* stream = fdopendir(fd);
  if (stream == nullptr) {
    int error = errno;
    close(fd);
    return error;
  }
  return listOpen(stream, AT_SYMLINK_NOFOLLOW, entries);
}

void arguments(int argc, char** argv, NameReceiver& into) {
  for (int i = 1; i < argc; ++i) into.take(argv[i]);
}

void runningUser(RunningUser* user) {
  user->id = static_cast<uint64_t>(geteuid());
  user->group_id = static_cast<uint64_t>(getegid());
}

namespace {

// Gives `into` the entry at `path`, described by `status`.
void giveOwnership(const char* path, const struct stat& status,
                   OwnershipReceiver& into) {
  Ownership entry;
  entry.kind = S_ISDIR(status.st_mode)   ? Ownership::Kind::kFolder
               : S_ISREG(status.st_mode) ? Ownership::Kind::kFile
               : S_ISLNK(status.st_mode) ? Ownership::Kind::kLink
                                         : Ownership::Kind::kOther;
  entry.path = path;
  entry.owner_id = static_cast<uint64_t>(status.st_uid);
  entry.group_id = static_cast<uint64_t>(status.st_gid);
  entry.mode = static_cast<uint32_t>(status.st_mode & 07777);
  into.take(entry);
}

}  // namespace

int describeChain(const char* path, int folder, const char* name,
                  OwnershipReceiver& into) {
  struct stat held, status;
  if (fstat(folder, &held) != 0) return errno;
  // The path without links, each folder of it looked at from the root down
  // without following one: a folder that no other user can change keeps
  // the one below it in place, so the chain seen is the chain that is.
  char* real = realpath(path, nullptr);
  if (real == nullptr) return errno;
  size_t length = std::strlen(real);
  int error = 0;
  for (size_t end = 1;;) {
    char kept = real[end];
    real[end] = '\0';
    if (lstat(real, &status) != 0) error = errno;
    if (error == 0) giveOwnership(real, status, into);
    real[end] = kept;
    if (error != 0 || end >= length) break;
    const char* slash = std::strchr(real + end + 1, '/');
    end = slash == nullptr ? length : static_cast<size_t>(slash - real);
  }
  if (error == 0 &&
      (status.st_dev != held.st_dev || status.st_ino != held.st_ino)) {
    error = kMoved;
  }
  if (error == 0 && name[0] != '\0') {
    if (fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
      size_t size = length + 1 + std::strlen(name) + 1;
      char* file = static_cast<char*>(std::malloc(size));
      if (file == nullptr) {
        error = ENOMEM;
      } else {
        std::snprintf(file, size, "%s%s%s", real,
                      real[length - 1] == '/' ? "" : "/", name);
        giveOwnership(file, status, into);
        std::free(file);
      }
    } else if (errno != ENOENT) {
      error = errno;
    }
  }
  std::free(real);
  return error;
}

}  // namespace platform
}  // namespace beangen
