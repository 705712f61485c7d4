/* The floor of the benchmark: what any identification of the files of a
 * directory must at least do, as a static C program whose system calls are
 * fixed (bench/run.sh shows them with strace -c):
 *
 *   floor DIR               one getdents64 pass over DIR; then for each
 *                           entry: openat, fstat (the size, time and
 *                           attributes a found-file record holds), one
 *                           pread of the head (4096 bytes, what
 *                           identification reads first), one pread of the
 *                           tail when the file is longer, close
 *   floor -l DIR            the same with what tav's found-file list adds
 *                           to any design that keeps it: the names sorted,
 *                           a pass that stats each one (fstatat in DIR)
 *                           and writes a 768-byte record for each file to
 *                           a list in $TEMP (else /tmp) in 65,280-byte
 *                           pieces, then the records read back in
 *                           64 KiB windows, each file opened and read from
 *                           its recorded size (no fstat), and the list
 *                           removed
 *   floor -s PATTERN FILE   searches FILE for PATTERN in 10,000-byte blocks
 *                           (each block overlapping the last by the
 *                           pattern's length) with memmem, and prints how
 *                           many blocks hold it
 *
 * Entries whose type getdents64 gives as not regular are passed over
 * without a call; for the rest fstat tells.
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

enum { kHead = 4096, kTail = 4096, kBlock = 10000 };

struct linux_dirent64 {
  unsigned long long d_ino;
  long long d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[];
};

static unsigned long ReadHeadAndTail(int dir, const char* name) {
  static unsigned char head[kHead], tail[kTail];
  struct stat st;
  unsigned long sum = 0;
  int fd = openat(dir, name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    ssize_t n = pread(fd, head, kHead, 0);
    if (n > 0) sum += head[0];
    if (st.st_size > kHead) {
      n = pread(fd, tail, kTail, st.st_size - kTail);
      if (n > 0) sum += tail[n - 1];
    }
    sum += (unsigned long)st.st_mtime & 1;
  }
  close(fd);
  return sum;
}

/* The entries of one listing, in byte order. */
static int ByName(const void* a, const void* b) {
  return strcmp((*(struct linux_dirent64* const*)a)->d_name, (*(struct linux_dirent64* const*)b)->d_name);
}

enum { kRecord = 768, kPiece = 85 * kRecord, kWindow = 65536 };

/* The list pass and the identification from the list. */
static unsigned long ListAndRead(int dir, char* names, size_t used, unsigned long* files) {
  static unsigned char head[kHead], tail[kTail], piece[kPiece], window[kWindow];
  size_t count = 0;
  for (size_t at = 0; at < used; at += ((struct linux_dirent64*)(names + at))->d_reclen) ++count;
  struct linux_dirent64** sorted = malloc((count + 1) * sizeof *sorted);
  if (!sorted) return 0;
  count = 0;
  for (size_t at = 0; at < used; at += ((struct linux_dirent64*)(names + at))->d_reclen)
    sorted[count++] = (struct linux_dirent64*)(names + at);
  qsort(sorted, count, sizeof *sorted, ByName);
  const char* temp = getenv("TEMP");
  char list[4096];
  snprintf(list, sizeof list, "%s/floor-list-XXXXXX", temp && *temp ? temp : "/tmp");
  int out = mkstemp(list);
  if (out < 0) return 0;
  size_t held = 0, records = 0;
  for (size_t i = 0; i < count; ++i) {
    struct stat st;
    const char* name = sorted[i]->d_name;
    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
    if (fstatat(dir, name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
    unsigned char* r = piece + held;
    memset(r, 0, kRecord);
    size_t n = strlen(name);
    if (n > 255) n = 255;
    r[256] = (unsigned char)n;
    memcpy(r + 257, name, n);
    memcpy(r + 104, &st.st_size, 8);
    memcpy(r + 18, &st.st_mtime, 4);
    held += kRecord;
    ++records;
    if (held == kPiece) {
      if (write(out, piece, held) != (ssize_t)held) return 0;
      held = 0;
    }
  }
  if (held > 0 && write(out, piece, held) != (ssize_t)held) return 0;
  free(sorted);
  unsigned long sum = 0;
  long long windowStart = -1;
  for (size_t k = 0; k < records; ++k) {
    long long offset = (long long)k * kRecord;
    if (windowStart < 0 || offset + kRecord > windowStart + kWindow) {
      windowStart = offset;
      if (pread(out, window, kWindow, offset) < kRecord) break;
    }
    const unsigned char* r = window + (offset - windowStart);
    char name[256];
    memcpy(name, r + 257, r[256]);
    name[r[256]] = 0;
    long long size;
    memcpy(&size, r + 104, 8);
    int fd = openat(dir, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    ssize_t got = pread(fd, head, size < kHead ? (size_t)size : kHead, 0);
    if (got > 0) sum += head[0];
    if (size > kHead) {
      got = pread(fd, tail, kTail, size - kTail);
      if (got > 0) sum += tail[got - 1];
    }
    close(fd);
    ++*files;
  }
  close(out);
  unlink(list);
  return sum;
}

static int Directory(const char* path, int withList) {
  int dir = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    perror(path);
    return 2;
  }
  /* The whole listing first, in one pass, as a search that sorts or
   * counts before it reads would hold it. */
  size_t room = 1 << 20, used = 0;
  char* names = malloc(room);
  if (!names) return 2;
  for (;;) {
    if (room - used < 65536) {
      room *= 2;
      names = realloc(names, room);
      if (!names) return 2;
    }
    long got = syscall(SYS_getdents64, dir, names + used, room - used);
    if (got < 0) {
      perror(path);
      return 2;
    }
    if (got == 0) break;
    used += (size_t)got;
  }
  unsigned long sum = 0, files = 0;
  if (withList) sum = ListAndRead(dir, names, used, &files);
  for (size_t at = 0; !withList && at < used;) {
    struct linux_dirent64* e = (struct linux_dirent64*)(names + at);
    at += e->d_reclen;
    if (e->d_type != DT_REG && e->d_type != DT_UNKNOWN && e->d_type != DT_LNK) continue;
    sum += ReadHeadAndTail(dir, e->d_name);
    ++files;
  }
  close(dir);
  printf("%lu files, %lu\n", files, sum);
  return 0;
}

static int Search(const char* pattern, const char* path) {
  size_t length = strlen(pattern);
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0 || length == 0 || length >= kBlock) return 2;
  static char block[kBlock];
  size_t kept = 0;
  long found = 0;
  for (;;) {
    ssize_t n = read(fd, block + kept, kBlock - kept);
    if (n <= 0) break;
    size_t have = kept + (size_t)n;
    if (memmem(block, have, pattern, length) != NULL) ++found;
    kept = have < length - 1 ? have : length - 1;
    memmove(block, block + have - kept, kept);
  }
  close(fd);
  printf("%ld\n", found);
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 4 && strcmp(argv[1], "-s") == 0) return Search(argv[2], argv[3]);
  if (argc == 3 && strcmp(argv[1], "-l") == 0) return Directory(argv[2], 1);
  if (argc == 2) return Directory(argv[1], 0);
  fprintf(stderr, "usage: floor DIR | floor -l DIR | floor -s PATTERN FILE\n");
  return 2;
}
