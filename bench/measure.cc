// Runs a command with standard input from a file, or from a pipe that a
// helper process fills from that file, and standard output to /dev/null.
// Prints the command's wall time in seconds, its peak resident memory in KiB
// and its page faults: "SECONDS KIB FAULTS".
//   beangen_measure file|pipe INPUT COMMAND [ARG...]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

[[noreturn]] void die(const char* what) {
  std::perror(what);
  _exit(2);
}

// Copies the file at `path` to `fd`, then exits.
[[noreturn]] void feed(const char* path, int fd) {
  int in = open(path, O_RDONLY);
  if (in < 0) die(path);
  static char buffer[128 * 1024];
  for (;;) {
    ssize_t n = read(in, buffer, sizeof buffer);
    if (n <= 0) _exit(n == 0 ? 0 : 2);
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(fd, buffer + done, n - done);
      if (w < 0) _exit(0);  // the command stopped reading
      done += w;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || (std::strcmp(argv[1], "file") != 0 &&
                   std::strcmp(argv[1], "pipe") != 0)) {
    std::fprintf(stderr, "usage: beangen_measure file|pipe INPUT COMMAND...\n");
    return 2;
  }
  bool piped = std::strcmp(argv[1], "pipe") == 0;
  int input;
  pid_t feeder = -1;
  if (piped) {
    int ends[2];
    if (pipe(ends) != 0) die("pipe");
    feeder = fork();
    if (feeder < 0) die("fork");
    if (feeder == 0) {
      close(ends[0]);
      feed(argv[2], ends[1]);
    }
    close(ends[1]);
    input = ends[0];
  } else {
    input = open(argv[2], O_RDONLY);
    if (input < 0) die(argv[2]);
  }

  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child < 0) die("fork");
  if (child == 0) {
    int null = open("/dev/null", O_WRONLY);
    if (null < 0 || dup2(input, 0) < 0 || dup2(null, 1) < 0) die("dup2");
    execvp(argv[3], argv + 3);
    die(argv[3]);
  }
  close(input);
  int status;
  struct rusage usage;
  if (wait4(child, &status, 0, &usage) < 0) die("wait4");
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
          .count();
  if (feeder > 0) waitpid(feeder, nullptr, 0);
  std::printf("%.4f %ld %ld\n", seconds, usage.ru_maxrss, usage.ru_minflt);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
