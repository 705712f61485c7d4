/*
 * Builds an archive in two passes over the sources. The first opens each source, fixes its size,
 * stamp and attributes, and checks names and totals before any output exists. The second copies
 * the data in the same order and appends the directory and trailer made from the recorded entries.
 * The output is a temporary file that takes the target's place once it is written and closed, and
 * is deleted if a step fails. The step that fails sets the message, and false is handed up to the
 * caller.
 */
#include "sfx/trosk_builder.h"

#include <cstdint>
#include <limits>

#include "platform/directory_search.h"
#include "platform/file_io.h"
#include "platform/file_stamp.h"
#include "platform/new_file.h"
#include "sfx/dos_name.h"
#include "sfx/trosk_format.h"
#include "text/string_utils.h"

namespace tav {
namespace {

// Stored for the first member whatever its path is. A given file named untrosk, in either case, is
// refused as a duplicate, while UNTROSK.EXE is a different name.
constexpr std::string_view kExtractorName = "UNTROSK";

// The path is needed again in the second pass, when the data is copied; the entry is what the
// directory will say about it.
struct MemberSource {
  std::string path;
  MemberEntry entry;
};

std::string_view BaseName(std::string_view path) {
  return FileNamePart(path);
}

Text Quoted(std::string_view text) { return "\"" + Text(text) + "\""; }

Text DosErrorText(int error) { return "DOS error " + LongToText(error, 0); }

// Size, time and attributes of one member, taken when the build starts.
bool DescribeMember(const std::string& path, std::string_view name, MemberSource& source, Text& message) {
  source.path = path;
  // The cast loses nothing: given names have passed FitsDosName, so they have at most 8 + 1 + 3 =
  // 12 characters, and the extractor's has 7.
  source.entry.nameLength = static_cast<std::uint8_t>(name.size());
  source.entry.name = name;
  HostFile file = OpenHostFile(path, FileAccess::Read);
  if (file == kNoHostFile) {
    message = "cannot open " + Quoted(path) + ", " + DosErrorText(LastDosError());
    return false;
  }
  int attributes = HostFileAttributeByte(file);
  std::int64_t size = HostFileSize(file);
  bool stampFlag = ReadHostFileStamp(file, source.entry.stamp);
  CloseHostFile(file);
  if (attributes < 0 || size < 0 || !stampFlag) {
    message = "cannot read " + Quoted(path) + ", " + DosErrorText(LastDosError());
    return false;
  }
  // The archive bit serves as the sign of a regular file, so a source without it is refused.
  if (!(attributes & kArchiveAttribute)) {
    message = Quoted(path) + " is not a regular file";
    return false;
  }
  if (size > std::numeric_limits<std::int32_t>::max()) {
    message = Quoted(path) + " is larger than a member may be (2147483647 bytes)";
    return false;
  }
  source.entry.size = static_cast<std::int32_t>(size);
  // Other attribute bits are dropped. As the archive bit was required above, the stored byte is
  // that bit alone or with read-only.
  source.entry.attributes = static_cast<std::uint8_t>(attributes & (kReadOnlyAttribute | kArchiveAttribute));
  return true;
}

// Fills members with the extractor at index 0 and file i at index i + 1, the order in which the
// data and the entries are later written.
bool CollectMembers(const TroskBuildRequest& request, std::vector<MemberSource>& members, Text& message) {
  if (request.files.size() + 1 > static_cast<std::size_t>(kMaxMembers)) {
    message = "too many members: " + LongToText(static_cast<std::int32_t>(request.files.size()), 0) +
              " files and the extractor, an archive holds at most " + LongToText(kMaxMembers, 0);
    return false;
  }
  members.resize(request.files.size() + 1);
  if (!DescribeMember(request.extractorPath, kExtractorName, members[0], message)) return false;
  std::int64_t total = members[0].entry.size;
  for (std::size_t i = 0; i < request.files.size(); ++i) {
    std::string_view name = BaseName(request.files[i]);
    if (!FitsDosName(name)) {
      message = Quoted(name) + " does not fit a DOS name (8 characters, a dot and 3 more)";
      return false;
    }
    Text upper = UpperText(Text(name));
    // Slots 0 to i are filled at this point, the extractor's among them, so the first file is
    // compared with the extractor alone. Upper case is compared because extraction writes names in
    // upper case: a.txt and A.TXT would end up as one file.
    for (std::size_t j = 0; j <= i; ++j) {
      if (UpperText(members[j].entry.name) == upper) {
        message = Quoted(request.files[i]) + " would be a second member named " + upper;
        return false;
      }
    }
    if (!DescribeMember(request.files[i], name, members[i + 1], message)) return false;
    total += members[i + 1].entry.size;
  }
  // The sum is kept in 64 bits, which 2978 sizes of at most 2147483647 cannot overflow. The limit
  // covers the member data; the directory and trailer come on top.
  if (total > std::numeric_limits<std::int32_t>::max()) {
    message = "the members come to more than 2147483647 bytes";
    return false;
  }
  return true;
}

bool WriteAll(HostFile output, const void* bytes, long count, Text& message) {
  if (WriteHostFile(output, bytes, count) == count) return true;
  message = "cannot write the archive, " + DosErrorText(LastDosError());
  return false;
}

// Copies exactly the size recorded in the first pass, since the directory will state that number.
// A file that has shrunk since then fails the build; one that has grown is cut at the recorded
// size. 70000 bytes go in blocks of 32000, 32000 and 6000, and an empty file is opened but not
// read.
bool CopyMember(HostFile output, const MemberSource& source, std::vector<char>& buffer, Text& message) {
  HostFile input = OpenHostFile(source.path, FileAccess::Read);
  if (input == kNoHostFile) {
    message = "cannot open " + Quoted(source.path) + ", " + DosErrorText(LastDosError());
    return false;
  }
  bool okFlag = true;
  std::int64_t left = source.entry.size;
  while (okFlag && left > 0) {
    long count = static_cast<long>(std::min<std::int64_t>(left, kCopyBlockSize));
    if (ReadHostFile(input, buffer.data(), count) != count) {
      message = Quoted(source.path) + " changed or could not be read while the archive was written";
      okFlag = false;
    } else {
      okFlag = WriteAll(output, buffer.data(), count, message);
      left -= count;
    }
  }
  CloseHostFile(input);
  return okFlag;
}

bool WriteArchive(HostFile output, const std::vector<MemberSource>& members, Text& message) {
  std::vector<char> buffer(kCopyBlockSize);
  for (const MemberSource& source : members)
    if (!CopyMember(output, source, buffer, message)) return false;
  // The entries and the trailer are built in one buffer and written at once: two members take 2 *
  // 22 + 5 = 49 bytes.
  std::vector<std::uint8_t> directory(members.size() * kMemberEntrySize + kTrailerSize);
  for (std::size_t i = 0; i < members.size(); ++i)
    EncodeMemberEntry(members[i].entry, directory.data() + i * kMemberEntrySize);
  EncodeTrailer(static_cast<std::uint16_t>(members.size()), directory.data() + members.size() * kMemberEntrySize);
  return WriteAll(output, directory.data(), static_cast<long>(directory.size()), message);
}

}  // namespace

bool BuildTroskArchive(const TroskBuildRequest& request, Text& message) {
  std::vector<MemberSource> members;
  if (!CollectMembers(request, members, message)) return false;

  // Written under a fresh name beside the archive and then put in its
  // place, so a failed build leaves an older archive as it was.
  std::string target = ResolveHostPath(request.archivePath);
  // Only a regular file is replaced: a FIFO, a device or a symbolic link
  // under that name is something else the user did not ask to lose.
  HostEntryKind existing = LookUpHostEntry(target).kind;
  if (existing != HostEntryKind::None && existing != HostEntryKind::File) {
    message = Quoted(request.archivePath) + " exists and is not a regular file" +
              (existing == HostEntryKind::Link ? " (a symbolic link)" : "") + "; nothing written";
    return false;
  }
  std::string temp;
  HostFile output = kNoHostFile;
  // Tries the target's name with .$0 to .$99 added. Access denied moves on to the next number, as
  // the name may be taken; another error would not go away with a new name and ends the search.
  for (int n = 0; n < 100 && output == kNoHostFile; ++n) {
    temp = target + ".$" + std::to_string(n);
    output = CreateNewHostFile(temp, NewFileMode::Program);
    if (output == kNoHostFile && LastDosError() != kDosAccessDenied) break;
  }
  if (output == kNoHostFile) {
    message = "cannot create " + Quoted(request.archivePath) + ", " + DosErrorText(LastDosError());
    return false;
  }
  bool okFlag = WriteArchive(output, members, message);
  // The close comes first in the condition so that it happens after a failed write too. Its error
  // is reported only when no earlier message would be lost. A failed close counts as a failed
  // build, so the target is not replaced.
  if (!CloseHostFile(output) && okFlag) {
    message = "cannot write the archive, " + DosErrorText(LastDosError());
    okFlag = false;
  }
  if (okFlag && !ReplaceHostFile(temp, target)) {
    message = "cannot replace " + Quoted(request.archivePath) + ", " + DosErrorText(LastDosError());
    okFlag = false;
  }
  // Covers a failed write, close or replacement alike; after a successful replacement the
  // temporary name is no longer there to delete.
  if (!okFlag) DeleteHostFile(temp);
  return okFlag;
}

}  // namespace tav
