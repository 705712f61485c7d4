/*
 * Serves byte ranges of one open file from two buffers, each filled on first need.
 * CachedProbedBytes hands out a pointer into a buffer; ReadProbedBytes copies from there or falls
 * back to the file. OpenProbedFile must come before any read, and CloseProbedFile after the last
 * one that may reach the file.
 */
#include "identify/probed_file.h"

#include <algorithm>
#include <cstring>

namespace tav {

bool OpenProbedFile(ProbedFile& file, std::string_view path, std::int64_t size) {
  // The search found it as a file; a directory put in its place since
  // reads as nothing and matches no identifier.
  file.File = OpenFoundHostFile(path);
  file.Size = size;
  // Clearing the flags is enough to drop the previous file's bytes, and it happens even when the
  // open failed.
  file.HeadRead = file.TailRead = file.LayoutRead = false;
  file.HeadLength = file.TailLength = 0;
  file.TailStart = 0;
  file.Layout = ExecutableLayout();
  return file.File != kNoHostFile;
}

void CloseProbedFile(ProbedFile& file) {
  if (file.File != kNoHostFile) CloseHostFile(file.File);
  file.File = kNoHostFile;
}

long ReadProbedFile(ProbedFile& file, std::int64_t offset, long count, unsigned char* out) {
  long got = ReadHostFileAt(file.File, offset, out, count);
  return got < 0 ? 0 : got;
}

namespace {

void ReadHead(ProbedFile& file) {
  // Set before the read, so that a failed or short read is not tried again for each request.
  file.HeadRead = true;
  long want = static_cast<long>(std::min<std::int64_t>(file.Size, kProbeHeadBytes));
  file.HeadLength = static_cast<int>(ReadProbedFile(file, 0, want, file.Head));
}

void ReadTail(ProbedFile& file) {
  file.TailRead = true;
  file.TailStart = std::max<std::int64_t>(0, file.Size - kProbeTailBytes);
  file.TailLength = static_cast<int>(ReadProbedFile(file, file.TailStart, static_cast<long>(file.Size - file.TailStart), file.Tail));
}

}  // namespace

const unsigned char* CachedProbedBytes(ProbedFile& file, std::int64_t offset, long count) {
  if (offset < 0 || count < 0) return nullptr;
  std::int64_t end = offset + count;
  if (end <= kProbeHeadBytes || file.Size <= kProbeHeadBytes) {
    if (!file.HeadRead) ReadHead(file);
    return end <= file.HeadLength ? file.Head + offset : nullptr;
  }
  // With Size 10000 the tail starts at 5904; 20 bytes from 4090 cross the head's end and fit
  // neither buffer.
  if (offset >= file.Size - kProbeTailBytes) {
    if (!file.TailRead) ReadTail(file);
    if (offset >= file.TailStart && end <= file.TailStart + file.TailLength) return file.Tail + (offset - file.TailStart);
  }
  return nullptr;
}

long ReadProbedBytes(ProbedFile& file, std::int64_t offset, long count, unsigned char* out) {
  if (offset < 0 || count <= 0) return 0;
  if (const unsigned char* cached = CachedProbedBytes(file, offset, count)) {
    std::memcpy(out, cached, static_cast<std::size_t>(count));
    return count;
  }
  // A file that the head holds whole answers a read past it by itself.
  if (file.HeadRead && file.Size <= kProbeHeadBytes && file.HeadLength == file.Size) {
    // In a 100-byte file, 20 bytes asked for at 90 give 10, and at 100 or beyond none.
    long left = offset >= file.HeadLength ? 0 : static_cast<long>(file.HeadLength - offset);
    long got = std::min(count, left);
    if (got > 0) std::memcpy(out, file.Head + offset, static_cast<std::size_t>(got));
    return got;
  }
  return ReadProbedFile(file, offset, count, out);
}

}  // namespace tav
