// The floor of the benchmark: what any identification of files must at
// least do, in the plainest C++ there is.
//
//   floor FILE...           opens each file, reads its first and its last
//                           4096 bytes, closes it
//   floor -f LIST           the same for the files named in LIST, one a line
//   floor -s PATTERN FILE   searches FILE for PATTERN in 10,000-byte blocks
//                           (each block overlapping the last by the
//                           pattern's length) with memmem, and prints how
//                           many blocks hold it
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

unsigned long ReadHeadAndTail(const char* path) {
  static char buffer[4096];
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  unsigned long sum = 0;
  ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0) sum += static_cast<unsigned char>(buffer[0]);
  off_t size = lseek(fd, 0, SEEK_END);
  if (size > static_cast<off_t>(sizeof buffer)) {
    n = pread(fd, buffer, sizeof buffer, size - static_cast<off_t>(sizeof buffer));
    if (n > 0) sum += static_cast<unsigned char>(buffer[n - 1]);
  }
  close(fd);
  return sum;
}

int Search(const std::string& pattern, const char* path) {
  constexpr std::size_t kBlock = 10000;
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0 || pattern.empty() || pattern.size() >= kBlock) return 2;
  std::vector<char> block(kBlock);
  std::size_t kept = 0;
  long found = 0;
  for (;;) {
    ssize_t n = read(fd, block.data() + kept, kBlock - kept);
    if (n <= 0) break;
    std::size_t have = kept + static_cast<std::size_t>(n);
    if (memmem(block.data(), have, pattern.data(), pattern.size()) != nullptr) ++found;
    kept = std::min(have, pattern.size() - 1);
    std::memmove(block.data(), block.data() + have - kept, kept);
  }
  close(fd);
  std::printf("%ld\n", found);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "-s") == 0) return Search(argv[2], argv[3]);
  unsigned long sum = 0;
  if (argc == 3 && std::strcmp(argv[1], "-f") == 0) {
    std::ifstream list(argv[2]);
    for (std::string line; std::getline(list, line);) sum += ReadHeadAndTail(line.c_str());
  } else {
    for (int i = 1; i < argc; ++i) sum += ReadHeadAndTail(argv[i]);
  }
  std::printf("%lu\n", sum);
  return 0;
}
