#include "driver/standard_input_archive.h"

#include <cctype>
#include <vector>

#include "driver/run_status.h"
#include "identify/identification.h"
#include "store/compiled_configuration.h"
#include "store/string_store.h"
#include "platform/file_io.h"
#include "platform/new_file.h"
#include "platform/standard_streams.h"
#include "platform/termination_signals.h"
#include "process/program_runner.h"
#include "run/termination.h"

namespace tav {

std::string StandardInputCopy;

namespace {

constexpr long kPiece = 1 << 16;

// The extensions that a single-file compressor's output loses.
constexpr std::string_view kCompressorExtensions[] = {".gz",  ".bz2", ".xz",   ".zst", ".lz",
                                                      ".lz4", ".lzo", ".lzma", ".z",   ".lrz"};

[[noreturn]] void EndForCopy(Run& run, int code, const std::string& text) {
  run.SearchFilesFailed = true;
  RemoveStandardInputCopy();
  TerminateWithMessage(code, std::string(FailurePrefix) + text);
}

}  // namespace

void CopyStandardInput(Run& run) {
  if (IsTerminalStream(StandardStream::Input))
    TerminateWithMessage(kTerminateInvalidOptions,
                         std::string(FailurePrefix) + "standard input is a terminal: pipe an archive into tav -.");
  const std::string path = TempDir + "stdin";
  // The found-file record holds a directory of up to 255 characters.
  if (path.size() > 255) EndForCopy(run, kTerminateNoArchives, "standard input cannot be kept: the path " + path + " is too long.");
  HostFile copy = CreateNewHostFile(path, NewFileMode::Private);
  if (copy == kNoHostFile) EndForCopy(run, kTerminateNoArchives, "standard input cannot be kept: " + path + " cannot be made.");
  StandardInputCopy = path;
  std::vector<char> piece(kPiece);
  long long copied = 0;
  for (;;) {
    long n = ReadStandardInputOnce(piece.data(), kPiece);
    if (n == kReadInterrupted) {
      // SIGTERM, SIGHUP: the run's end removes the copy. Ctrl-C ends it
      // with code 77, as it would before the next file.
      if (BreakPressed()) {
        CloseHostFile(copy);
        RemoveStandardInputCopy();
        Terminate(kTerminateAborted);
      }
      if (TerminationSignal() != 0) {
        CloseHostFile(copy);
        EndRunIfSignalled();
      }
      continue;
    }
    if (n == 0) break;
    if (n < 0) {
      CloseHostFile(copy);
      EndForCopy(run, kTerminateNoArchives, "standard input cannot be read after " + std::to_string(copied) + " bytes.");
    }
    if (WriteHostFile(copy, piece.data(), n) != n) {
      CloseHostFile(copy);
      EndForCopy(run, kTerminateNoArchives, "standard input does not fit into " + TempDir + ": no room after " +
                                           std::to_string(copied) + " bytes.");
    }
    copied += n;
  }
  // A file system that keeps the last blocks until the close tells of a
  // full disk only there.
  if (!CloseHostFile(copy))
    EndForCopy(run, kTerminateNoArchives, "standard input does not fit into " + TempDir + ".");
}

void NameStandardInputCopyForType(Identification& file, const LoadedConfiguration& configuration) {
  if (StandardInputCopy.empty() || file.CurrentFilePath != StandardInputCopy) return;
  std::string extension(GetString(configuration.StringsHandle, file.CurrentType.ExtensionNumber).View());
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension.size() < 2 || extension[0] != '.') return;
  // A single-file compressor names its file after the archive less the
  // compressor's extension; standard input counts as the name "stdin",
  // which that file would take itself: it is "stdin.out".
  std::string named = StandardInputCopy;
  for (std::string_view own : kCompressorExtensions)
    if (extension == own) named += ".out";
  named += extension;
  if (!RenameHostFile(StandardInputCopy, named)) return;
  StandardInputCopy = named;
  file.CurrentFilePath = named;
}

void RemoveStandardInputCopy() {
  if (StandardInputCopy.empty()) return;
  DeleteHostFile(StandardInputCopy);
  StandardInputCopy.clear();
}

std::string_view ShownArchivePath(std::string_view path) {
  if (!StandardInputCopy.empty() && path == StandardInputCopy) return "standard input";
  return path;
}

}  // namespace tav
