// A host program for the interpreter's tests; never installed.
//   tavcmd_probe record FILE ARGS...  each argument as "LENGTH:BYTES\n" into FILE
//   tavcmd_probe exit N [ARGS...]     ends with exit status N
//   tavcmd_probe unarchive N FILE ARGS...  record, then exit status N
//   tavcmd_probe remove FILE          deletes FILE (an unarchiver that lost it)
//   tavcmd_probe bytes N              writes N bytes to standard output
//   tavcmd_probe count                reads standard input, prints "N bytes"
//   tavcmd_probe ready                prints "ready", then waits for a signal
//   tavcmd_probe ready-catch          the same, but Ctrl-C ends it with status 80
//                                     (as unzip does)
//   tavcmd_probe env NAME             prints the variable, or "(unset)"
//   tavcmd_probe setblock NAME VALUE  sets NAME=VALUE in the TAVENVBLOCK block
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/environment_block_file.h"

int main(int argc, char** argv) {
  if (argc < 2) return 100;
  std::string mode = argv[1];
  if ((mode == "record" && argc >= 3) || (mode == "unarchive" && argc >= 4)) {
    int first = mode == "record" ? 2 : 3;
    FILE* f = std::fopen(argv[first], "wb");
    if (!f) return 101;
    for (int i = first + 1; i < argc; ++i) std::fprintf(f, "%zu:%s\n", std::strlen(argv[i]), argv[i]);
    std::fclose(f);
    return mode == "record" ? 0 : std::atoi(argv[2]);
  }
  if (mode == "remove" && argc >= 3) return unlink(argv[2]) == 0 ? 0 : 106;
  if (mode == "exit" && argc >= 3) return std::atoi(argv[2]);
  if (mode == "bytes" && argc >= 3) {
    long n = std::atol(argv[2]);
    std::string chunk(4096, 'x');
    while (n > 0) {
      long part = n < 4096 ? n : 4096;
      if (write(1, chunk.data(), static_cast<size_t>(part)) != part) return 102;
      n -= part;
    }
    return 0;
  }
  if (mode == "count") {
    char buffer[8192];
    long total = 0;
    ssize_t n;
    while ((n = read(0, buffer, sizeof buffer)) > 0) total += n;
    std::printf("%ld bytes\n", total);
    return 0;
  }
  if (mode == "ready-catch") signal(SIGINT, [](int) { _exit(80); });
  if (mode == "ready" || mode == "ready-catch") {
    std::printf("ready\n");
    std::fflush(stdout);
    // Waits for the signal itself; a guard ends the wait when none comes.
    alarm(300);
    pause();
    return 0;
  }
  if (mode == "env" && argc >= 3) {
    const char* v = std::getenv(argv[2]);
    std::printf("%s\n", v ? v : "(unset)");
    return 0;
  }
  if (mode == "setblock" && argc >= 4) {
    const char* path = std::getenv("TAVENVBLOCK");
    tav::EnvironmentBlock block;
    if (!path || !tav::ReadEnvironmentBlockFile(path, block)) return 103;
    std::string prefix = std::string(argv[2]) + "=";
    std::vector<std::string> entries;
    for (std::string& e : tav::EnvironmentBlockEntries(block))
      if (e.compare(0, prefix.size(), prefix) != 0) entries.push_back(e);
    entries.push_back(prefix + argv[3]);
    auto rebuilt = tav::BuildEnvironmentBlock(entries, 0);
    if (!rebuilt || rebuilt->size() > block.size()) return 104;
    rebuilt->resize(block.size(), 0);
    return tav::WriteEnvironmentBlockFile(path, *rebuilt) ? 0 : 105;
  }
  return 100;
}
