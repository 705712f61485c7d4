/*
 * Builds JSON objects as strings, field by field, and writes each as one line. StartJsonOutput has
 * to run first: it diverts standard output and keeps the stream that WriteJsonLine then uses. The
 * builders write nothing themselves; they open an object with a brace, append fields through the
 * shared helpers, and close it when they return.
 */
#include "driver/json_report.h"
#include "driver/standard_input_archive.h"

#include "batch/run_batch_action.h"
#include "identify/identification.h"
#include "platform/console.h"
#include "platform/file_io.h"
#include "platform/standard_streams.h"
#include "process/program_runner.h"
#include "run/edition_hooks.h"
#include "run/run_options.h"
#include "run/termination.h"
#include "text/json_text.h"

namespace tav {
namespace {

// Stays kNoHostFile until StartJsonOutput stores the diverted stream here.
HostFile JsonStream = kNoHostFile;
bool JsonOn = false;

// The value must already be JSON text, since it is appended unquoted; the key is quoted here. The
// object must start with its opening brace: at size 1 no comma is written, and from the second
// field on there is one.
void AddField(std::string& object, std::string_view key, std::string_view value) {
  object += object.size() > 1 ? "," : "";
  object += JsonString(key);
  object += ':';
  object += value;
}

std::string Number(long long n) { return std::to_string(n); }

// Results without a word of their own come out as "failed", so a new result code needs a case here
// to be told apart.
const char* ResultWord(std::int16_t result) {
  switch (result) {
    case kActionDone: return "done";
    case kActionNotSupported: return "not supported";
    case kActionProgramMissing: return "program missing";
    case kFreshUnavailable: return "no directory";
    case kNestedStopped: return "stopped";
    case kNestedTooDeep: return "too deep";
    case kActionPathTooLong: return "path too long";
    case kActionOutputUnavailable: return "no output directory";
    case kActionUnpackedNothing: return "unpacked nothing";
    case kActionLineBreak: return "line break";
    case kActionTempUnwritable: return "temporary files not written";
    case kActionNoInterpreter: return "no command interpreter";
    case kActionTextUnsafe: return "name refused";
    case kActionLineTooLong: return "line too long";
    default: return "failed";
  }
}

void AddNameOrNull(std::string& object, std::string_view key, std::string_view bytes, bool present) {
  if (present) AddNameField(object, key, bytes);
  else AddField(object, key, "null");
}

}  // namespace

void StartJsonOutput() {
  JsonOn = true;
  JsonStream = DivertStandardOutput();
}

bool JsonOutputOn() { return JsonOn; }

// A path that is not UTF-8 thus gives two fields, "path" and "path_bytes"; a valid one gives
// "path" alone.
void AddNameField(std::string& object, std::string_view key, std::string_view bytes) {
  AddField(object, key, JsonString(bytes));
  if (!IsValidUtf8(bytes)) AddField(object, std::string(key) + "_bytes", JsonByteString(bytes));
}

std::string FileJson(const Identification& file, const ActionOutcome* outcome) {
  std::string o = "{";
  const bool identified = file.FileTypeNumber > 0;
  AddNameField(o, "path", ShownArchivePath(file.CurrentFilePath));
  AddField(o, "size", Number(file.CurrentFileSize));
  AddField(o, "identified", identified ? "true" : "false");
  // Type names are DOS text and need converting, whereas the path above is host bytes and goes
  // through AddNameField.
  AddField(o, "type", identified ? JsonString(DosTextToUtf8(file.TypeName.View())) : "null");
  // The description exists only where the edition expands it.
  const bool described = identified && InstalledEditionHooks().DescribeMatch != nullptr && !file.SubversionInfo.Empty();
  AddField(o, "description", described ? JsonString(DosTextToUtf8(file.SubversionInfo.View())) : "null");
  if (file.CurrentLayout.Executable) {
    // The three parts add up to the file's size: a header of 512, an image end of 10000 and a size
    // of 12000 give header 512, image 9488 and overlay 2000.
    std::int64_t header = file.CurrentLayout.HeaderSize, end = file.CurrentLayout.ImageEnd;
    AddField(o, "exe", "{\"header\":" + Number(header) + ",\"image\":" + Number(end - header) +
                           ",\"overlay\":" + Number(file.CurrentFileSize - end) + "}");
  } else {
    AddField(o, "exe", "null");
  }
  if (outcome != nullptr) {
    // An action code above 6 takes word 0, which keeps the index below 7.
    AddField(o, "action", JsonString(ActionWords[outcome->Action < 7 ? outcome->Action : 0]));
    // For an unidentified file the outcome's own result is not shown.
    AddField(o, "result", JsonString(identified ? ResultWord(outcome->Result) : "not identified"));
    // ProgramLookupResult is not part of the outcome, so it is trusted only for an identified file
    // with one of these three results; with any other result the program is null even if a path is
    // held there.
    const bool looked = identified && !ProgramLookupResult.empty() &&
                        (outcome->Result == kActionDone || outcome->Result == kActionProgramMissing ||
                         outcome->Result == kActionUnpackedNothing);
    AddNameOrNull(o, "program", ProgramLookupResult, looked);
    // Level 0 is written as 0; only a negative level, where nothing ran, becomes null.
    AddField(o, "error_level", outcome->Level >= 0 ? Number(outcome->Level) : "null");
    // A null pointer leaves the field out, while an empty list still writes "kept" as an empty
    // array.
    if (const std::vector<std::string>* kept = outcome->Kept) {
      std::string names = "[";
      for (std::size_t i = 0; i < kept->size(); ++i) names += (i > 0 ? "," : "") + JsonString((*kept)[i]);
      AddField(o, "kept", names + "]");
    }
    // Both fields appear for every fresh run, and null marks the one that does not apply: a run
    // that kept its files has kept_in set and unpacked_to null.
    if (const FreshExtraction* f = outcome->Fresh) {
      AddNameOrNull(o, "unpacked_to", f->Result, !f->Result.empty());
      AddNameOrNull(o, "kept_in", f->Private, f->Kept);
    }
    if (const std::string* inside = outcome->Inside) AddNameOrNull(o, "inside", *inside, !inside->empty());
  }
  return o + "}";
}

std::string FormatJson(const FormatEntry& e) {
  std::string o = "{";
  AddField(o, "type", JsonString(DosTextToUtf8(e.Name.View())));
  AddField(o, "extracts", e.Extracts ? "true" : "false");
  std::string actions = "[";
  for (std::size_t i = 0; i < e.Actions.size(); ++i) {
    if (i > 0) actions += ',';
    actions += JsonString(e.Actions[i]);
  }
  AddField(o, "actions", actions + "]");
  std::string programs = "[";
  for (std::size_t i = 0; i < e.Programs.size(); ++i) {
    const FormatProgram& p = e.Programs[i];
    std::string q = "{";
    AddField(q, "name", JsonString(DosTextToUtf8(p.Name.View())));
    AddField(q, "archive_itself", p.IsArchive ? "true" : "false");
    AddNameOrNull(q, "path", p.FoundPath.View(), !p.FoundPath.Empty());
    AddField(q, "package", p.Package.Empty() ? "null" : JsonString(p.Package.View()));
    programs += (i > 0 ? "," : "") + q + "}";
  }
  AddField(o, "programs", programs + "]");
  return o + "}";
}

void WriteJsonLine(const std::string& object) {
  // Without a diverted stream the object goes to the console like any other text line.
  if (JsonStream == kNoHostFile) {
    WriteTextLine(object);
    return;
  }
  WriteKeptOutput(JsonStream, object + "\n");
}

}  // namespace tav
