// What the fuzz harnesses share: one scratch directory for the run, quiet
// standard streams, and the configuration compiled from a source text.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tavfuzz {

// A directory of this run below the system's temporary one, removed at its
// end; the path ends with "/".
struct RunDirectory {
  std::string path;
  RunDirectory() {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tav-fuzz.XXXXXX";
    if (!mkdtemp(pattern.data())) abort();
    path = pattern + "/";
  }
  ~RunDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

inline const std::string& Scratch() {
  static RunDirectory directory;
  return directory.path;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The programs under test report on standard output and may ask on
// standard input; neither may flood the run or wait for a key.
inline void QuietStandardStreams() {
  int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null < 0) return;
  dup2(null, 0);
  dup2(null, 1);
  close(null);
}

inline std::string Bytes(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// The input cut into fields at the NUL bytes; missing fields are empty.
inline std::string TakeField(std::string& rest) {
  std::size_t end = rest.find('\0');
  std::string field = rest.substr(0, end);
  rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
  return field;
}

}  // namespace tavfuzz
