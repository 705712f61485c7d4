#include "sfx/member_extraction.h"

#include <vector>

#include "platform/answer_input.h"
#include "platform/console.h"
#include "platform/file_stamp.h"
#include "platform/new_file.h"
#include "text/string_utils.h"

namespace tav {
namespace {

using MemberName = CountedString<kMemberNameSize>;

// 39 blanks and a NUL after the name wipe what a longer name left.
constexpr std::string_view kWritingField{"                                       \0", 40};

// A damaged name must not reach the terminal as control characters.
MemberName ShownName(const MemberName& name) {
  MemberName shown = name;
  for (int i = 1; i <= shown.Length(); ++i) {
    unsigned char c = shown.ByteAt(i);
    if (c < 0x20 || c == 0x7F) shown.SetAt(i, '?');
  }
  return shown;
}

void ReportNotWritten(const MemberName& shown, std::string_view reason) {
  WriteTextLine("\rNot written: " + shown + " (" + reason + ")");
}

void ReportDosError(const MemberName& shown, int error) {
  Text reason = "DOS error " + LongToText(error, 0);
  ReportNotWritten(shown, reason.View());
}

enum class Answer { Write, Skip, Quit };

Answer AskOverwrite(const MemberName& shown, ExtractionState& state) {
  WriteText("\rOverwrite " + shown + " (Y/N/A/Q) ? ");
  switch (ReadAnswerLine()) {
    case 'Y':
    case 'y': return Answer::Write;
    case 'A':
    case 'a': state.overwriteAllFlag = true; return Answer::Write;
    case 'Q':
    case 'q': return Answer::Quit;
    default: return Answer::Skip;
  }
}

// A free name in the current directory for writing a replacement beside
// the file it replaces.
HostFile CreateReplacementFile(const MemberName& name, MemberName& tempName) {
  for (int n = 0; n < 100; ++n) {
    tempName = "UNTROSK.$";
    tempName += LongToText(n, 2).View();
    tempName = TranslateChars(tempName, " ", "0");
    if (tempName == name) continue;
    HostFile file = CreateNewHostFile(tempName.View(), NewFileMode::Data);
    if (file != kNoHostFile || LastDosError() != kDosAccessDenied) return file;
  }
  return kNoHostFile;
}

struct CopyResult {
  int readError = kDosNoError;
  int writeError = kDosNoError;
};

// Reads size bytes in blocks of 32000 and a last, shorter one, writing them
// to output when there is one. Reading goes on after a write error.
CopyResult CopyMemberData(HostFile archive, std::int32_t size, HostFile output) {
  static std::vector<char> buffer(kCopyBlockSize);
  CopyResult result;
  long blocks = size / kCopyBlockSize;
  long rest = size % kCopyBlockSize;
  for (long i = 0; i <= blocks; ++i) {
    long count = i < blocks ? kCopyBlockSize : rest;
    long got = ReadHostFile(archive, buffer.data(), count);
    if (got != count) {
      result.readError = got < 0 ? LastDosError() : kDosReadFault;
      return result;
    }
    if (output != kNoHostFile && result.writeError == kDosNoError && count > 0 &&
        WriteHostFile(output, buffer.data(), count) != count)
      result.writeError = LastDosError() != kDosNoError ? LastDosError() : kDosWriteFault;
  }
  return result;
}

// Writes the member under name, a new entry or, when replaceFlag, the
// replacement of an existing one; the member's data is read in any case.
// Gives the DOS error that kept it from being written, and then leaves
// nothing of it behind.
int WriteMemberFile(HostFile archive, const MemberEntry& entry, const MemberName& name, bool replaceFlag) {
  // A new name is created only where nothing is; an existing entry is
  // replaced by a complete file written beside it, so a link under the name
  // is never followed and a failed write leaves the old file.
  MemberName tempName;
  HostFile output = replaceFlag ? CreateReplacementFile(name, tempName)
                                : CreateNewHostFile(name.View(), NewFileMode::Data);
  if (output == kNoHostFile) {
    int error = LastDosError();
    CopyMemberData(archive, entry.size, kNoHostFile);
    return error;
  }
  CopyResult copy = CopyMemberData(archive, entry.size, output);
  int error = copy.writeError != kDosNoError ? copy.writeError : copy.readError;
  if (error == kDosNoError && !SetHostFileStamp(output, entry.stamp)) error = LastDosError();
  if (error == kDosNoError && !SetHostFileAttributeByte(output, entry.attributes)) error = LastDosError();
  if (!CloseHostFile(output) && error == kDosNoError) error = LastDosError();
  std::string_view written = replaceFlag ? tempName.View() : name.View();
  if (error == kDosNoError && replaceFlag && !ReplaceHostFile(written, name.View())) error = LastDosError();
  if (error != kDosNoError) DeleteHostFile(written);
  return error;
}

}  // namespace

MemberOutcome ExtractMember(HostFile archive, std::int64_t dataPosition, const MemberEntry& entry,
                            ExtractionState& state) {
  MemberName name = UpperText(entry.name);
  MemberName shown = ShownName(name);
  WriteText("\rWriting " + shown + kWritingField);

  if (SeekHostFile(archive, dataPosition, SeekFrom::Start) < 0) {
    ReportDosError(shown, kDosReadFault);
    return MemberOutcome::Next;
  }
  if (!IsPlainMemberName(entry)) {
    CopyMemberData(archive, entry.size, kNoHostFile);
    ReportNotWritten(shown, "no plain file name");
    return MemberOutcome::Next;
  }

  // Any entry of that name counts as existing, a dangling link as well:
  // nothing is replaced without being asked.
  HostEntry existing = LookUpHostEntry(name.View());
  bool writeFlag = true;
  int error = kDosNoError;
  if (existing.kind == HostEntryKind::Directory || existing.kind == HostEntryKind::Other) {
    error = kDosAccessDenied;
  } else if (existing.kind != HostEntryKind::None && !state.overwriteAllFlag) {
    Answer answer = AskOverwrite(shown, state);
    if (answer == Answer::Quit) return MemberOutcome::Quit;
    writeFlag = answer == Answer::Write;
  }
  // A read-only file is protected as DOS protects it: it cannot be replaced.
  if (writeFlag && existing.kind == HostEntryKind::File && existing.readOnlyFlag) error = kDosAccessDenied;

  if (writeFlag && error == kDosNoError)
    error = WriteMemberFile(archive, entry, name, existing.kind != HostEntryKind::None);
  else
    CopyMemberData(archive, entry.size, kNoHostFile);
  if (error != kDosNoError) ReportDosError(shown, error);
  return MemberOutcome::Next;
}

}  // namespace tav
