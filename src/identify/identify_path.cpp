#include <algorithm>
#include <bitset>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "identify/identification.h"
#include "identify/match_values.h"
#include "identify/probed_file.h"
#include "identify/signature_tests.h"
#include "platform/swap_arena.h"
#include "run/edition_hooks.h"
#include "store/compiled_configuration.h"
#include "store/compiled_text.h"
#include "store/string_store.h"

namespace tav {

namespace {

// Types that cannot be unpacked; the fast option skips them.
constexpr std::uint8_t kNotExtractedFlags = 0x0C;

// Most identifiers of a configuration begin with bytes at a fixed place
// near the start, and most files differ from them in the first byte that
// is no wildcard. The head read already answers that at once, with what
// EvaluateTest would give (MatchPosition as it sets it), and without its
// general way there. What the first test asks for that is worked out once
// for the loaded tables, not for every file.
struct FirstTestShape {
  enum Kind : std::uint8_t {
    General,    // EvaluateTest has to answer it
    SizeOnly,   // only wildcards: answered here by the file's size alone
    FixedByte,  // and its first byte that is no wildcard lies at `at`
  };
  Kind kind = General;
  std::uint8_t byte = 0;
  std::int32_t position = 0;
  std::int64_t patternSize = 0;
  std::int64_t at = 0;
};

FirstTestShape ShapeOfFirstTest(const IdentifierRecord& ident, const StringStoreSlot* strings) {
  FirstTestShape shape;
  if (ident.TestCount == 0 || strings == nullptr) return shape;
  const IdentifierTest& test = ident.Tests[0];
  if (test.PatternNumber < 0 || test.PatternNumber >= strings->Count) return shape;
  if (test.ScanLimit > 0 || test.Position < 0 || test.Position == kSearchMarker) return shape;
  if (static_cast<std::int8_t>(test.PositionBase) > 9) return shape;  // from a place in an executable
  std::string_view pattern = SlotString(*strings, test.PatternNumber);
  shape.position = test.Position;
  shape.patternSize = static_cast<std::int64_t>(pattern.size());
  std::size_t j = 0;
  while (j < pattern.size() && static_cast<unsigned char>(pattern[j]) == kWildcardByte) ++j;
  if (j == pattern.size()) {
    shape.kind = FirstTestShape::SizeOnly;
    return shape;
  }
  shape.kind = FirstTestShape::FixedByte;
  shape.byte = static_cast<std::uint8_t>(pattern[j]);
  shape.at = test.Position + static_cast<std::int64_t>(j);
  return shape;
}

// What is worked out once from a loaded configuration's identifiers, kept
// with it: the shape of each first test, and for each value of a file's
// first byte the numbers (1-based, ascending) of the identifiers that such
// a file can match at all: an identifier whose first test asks for another
// byte at offset 0 fails on it in the head, so the loop passes it over
// without a look once the head is read. A byte's list is made when a file
// with that first byte is first met, from the identifiers that ask for no
// byte there and those that ask for this one: making all 256 at once cost
// a run as many instructions as identifying some fifty files.
struct FirstTestShapes : WorkedOutTables {
  std::vector<FirstTestShape> Shapes;
  std::vector<std::int16_t> AnyFirstByte;
  std::vector<std::int16_t> AskingFor[256];
  mutable std::vector<std::int16_t> CandidatesByFirstByte[256];
  mutable std::bitset<256> CandidatesMade;
};

const std::vector<std::int16_t>& CandidatesFor(const FirstTestShapes& worked, unsigned char byte) {
  std::vector<std::int16_t>& candidates = worked.CandidatesByFirstByte[byte];
  if (!worked.CandidatesMade[byte]) {
    const std::vector<std::int16_t>& asking = worked.AskingFor[byte];
    candidates.reserve(worked.AnyFirstByte.size() + asking.size());
    std::merge(worked.AnyFirstByte.begin(), worked.AnyFirstByte.end(), asking.begin(), asking.end(),
               std::back_inserter(candidates));
    worked.CandidatesMade[byte] = true;
  }
  return candidates;
}

// Made at the first identification after the configuration was loaded.
const FirstTestShapes& ShapesOf(const LoadedConfiguration& c, const StringStoreSlot* strings) {
  if (!c.WorkedOut) {
    auto made = std::make_unique<FirstTestShapes>();
    int count = c.IdentifierCount < kMaxIdentifiers ? c.IdentifierCount : kMaxIdentifiers;
    made->Shapes.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      const FirstTestShape& shape = made->Shapes.emplace_back(ShapeOfFirstTest(c.IdentifierTable[i], strings));
      const auto number = static_cast<std::int16_t>(i + 1);
      if (shape.kind == FirstTestShape::FixedByte && shape.at == 0)
        made->AskingFor[shape.byte].push_back(number);
      else
        made->AnyFirstByte.push_back(number);
    }
    c.WorkedOut = std::move(made);
  }
  return static_cast<const FirstTestShapes&>(*c.WorkedOut);
}

bool FirstTestFailsInHead(const ProbedFile& file, const FirstTestShape& shape) {
  if (shape.kind == FirstTestShape::General) return false;
  if (shape.patternSize >= file.Size) {
    MatchPosition = 0;
    return true;
  }
  if (!file.HeadRead || shape.kind == FirstTestShape::SizeOnly) return false;
  if (shape.at >= file.HeadLength || file.Head[shape.at] == shape.byte) return false;
  MatchPosition = shape.position;
  return true;
}

bool IdentifierMatches(ProbedFile& file, const IdentifierRecord& ident, const FirstTestShape& shape,
                       const StringStoreSlot* strings, int stringsHandle) {
  if (ident.TestCount == 0) return false;
  if (FirstTestFailsInHead(file, shape)) return false;
  int tests = ident.TestCount < kMaxTestsPerIdentifier ? ident.TestCount : kMaxTestsPerIdentifier;
  for (int k = 1; k <= tests; ++k) {
    const IdentifierTest& test = ident.Tests[k - 1];
    // Each test of each identifier tried: the pattern is read where it is stored.
    if (strings != nullptr && test.PatternNumber >= 0 && test.PatternNumber < strings->Count) {
      if (!EvaluateTest(file, test, SlotString(*strings, test.PatternNumber), k)) return false;
    } else if (!EvaluateTest(file, test, GetString(stringsHandle, test.PatternNumber).View(), k)) {
      return false;
    }
  }
  return true;
}

// One at a time; its buffers stay off the stack, in the swap arena.
ProbedFile& Probe = *ArenaArray<ProbedFile>(1);

// The number of the first identifier whose tests all pass on the probed
// file, 0 when none does. The loop over the table is the run's hot path;
// kept out of line, it does not share its registers with the result that
// IdentifyPath fills in (1% fewer instructions in a run over 512 files).
[[gnu::noinline]] int FirstMatchingIdentifier(const LoadedConfiguration& c, const FirstTestShapes& worked,
                                              const StringStoreSlot* strings, bool fastFlag) {
  // Held in locals: the tests write the match values, which the compiler
  // cannot tell apart from the configuration, and it would read these again
  // for every identifier (2% more instructions in a run over 512 files).
  const int last = c.IdentifierCount < kMaxIdentifiers ? c.IdentifierCount : kMaxIdentifiers;
  const int types = c.FileTypeCount < kMaxFileTypes ? c.FileTypeCount : kMaxFileTypes;
  const IdentifierRecord* const table = c.IdentifierTable;
  const FileTypeRecord* const typeTable = c.FileTypeTable;
  const FirstTestShape* const shapes = worked.Shapes.data();
  const int stringsHandle = c.StringsHandle;
  // Every identifier in turn until the head is read (the first test that
  // looks at the file reads it), then only those its first byte leaves.
  // What a passed-over identifier would have left in MatchText and
  // MatchPosition nobody reads: the next identifier tried sets both anew.
  const std::vector<std::int16_t>* candidates = nullptr;
  std::size_t next = 0;
  for (int i = 1; i <= last;) {
    const IdentifierRecord& ident = table[i - 1];
    MatchText.Clear();
    // An identifier of a type that the table does not hold (a damaged
    // configuration) cannot match: the file would be handled with the
    // commands of the type identified before it.
    if (ident.FileTypeNumber >= 1 && ident.FileTypeNumber <= types &&
        !(fastFlag && (typeTable[ident.FileTypeNumber - 1].TypeFlags & kNotExtractedFlags) != 0) &&
        IdentifierMatches(Probe, ident, shapes[i - 1], strings, stringsHandle))
      return i;
    if (candidates == nullptr && Probe.HeadRead && Probe.HeadLength > 0) {
      candidates = &CandidatesFor(worked, Probe.Head[0]);
      while (next < candidates->size() && (*candidates)[next] <= i) ++next;
    }
    if (candidates == nullptr) {
      ++i;
    } else if (next < candidates->size()) {
      i = (*candidates)[next++];
    } else {
      break;
    }
  }
  return 0;
}

}  // namespace

Identification IdentifyPath(const LoadedConfiguration& c, std::string path, std::int64_t size, bool fastFlag) {
  Identification file;
  file.CurrentFilePath = std::move(path);
  file.CurrentFileSize = size;
  IdentifyNamedFile(c, file, fastFlag);
  return file;
}

void IdentifyNamedFile(const LoadedConfiguration& c, Identification& file, bool fastFlag) {
  if (!OpenProbedFile(Probe, std::string_view(file.CurrentFilePath), file.CurrentFileSize)) return;
  const StringStoreSlot* strings = OpenStringStoreSlot(c.StringsHandle);
  if (int i = FirstMatchingIdentifier(c, ShapesOf(c, strings), strings, fastFlag); i > 0) {
    const IdentifierRecord& ident = c.IdentifierTable[i - 1];
    file.FileTypeNumber = ident.FileTypeNumber;
    if (auto describe = InstalledEditionHooks().DescribeMatch; describe != nullptr)
      file.SubversionInfo = describe(GetString(c.StringsHandle, ident.DescriptionNumber));
    file.CurrentType = c.FileTypeTable[file.FileTypeNumber - 1];
    file.TypeName = GetString(c.StringsHandle, file.CurrentType.NameNumber);
  }
  file.CurrentLayout = ProbedLayout(Probe);
  CloseProbedFile(Probe);
}

}  // namespace tav
