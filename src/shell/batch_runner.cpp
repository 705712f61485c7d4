/*
 * Loads a batch file into lines and runs them one by one, expanding each just before it runs so
 * that it sees the variables and ERRORLEVEL left by the line before. RunBatchFile keeps a context
 * on its own stack and lists its address in Shell.batches, through which commands leave requests
 * as flags. Its loop acts on those flags between lines, while a nested call runs a loop of its own
 * and then returns.
 */
#include "shell/batch_runner.h"

#include "platform/console.h"
#include "platform/file_io.h"
#include "platform/interrupt_key.h"
#include "platform/terminal.h"
#include "shell/argument_split.h"
#include "shell/batch_lines.h"
#include "shell/command_runner.h"
#include "shell/percent_expansion.h"
#include "shell/shell_state.h"

namespace tav {
namespace {

// Deeper than any real use; a batch file that calls itself without end
// stops here instead of exhausting the stack.
constexpr std::size_t kMaximumBatchNesting = 64;

bool LoadBatchLines(const std::string& path, std::vector<std::string>& lines) {
  HostFile file = OpenHostFile(path, FileAccess::Read);
  if (file == kNoHostFile) return false;
  std::string bytes;
  char buffer[8192];
  long n;
  while ((n = ReadHostFile(file, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(n));
  CloseHostFile(file);
  // A read error leaves lines as they were, even when some bytes had arrived.
  if (n < 0) return false;
  lines = SplitBatchLines(bytes);
  return true;
}

std::optional<std::string> LookUpVariable(std::string_view name) { return ShellVariable(name); }

// "@" keeps the line from being echoed.
void RunExpandedLine(std::string_view line, bool echo) {
  line = SkipShellBlanks(line);
  bool silent = !line.empty() && line.front() == '@';
  if (silent) line = SkipShellBlanks(line.substr(1));
  if (line.empty()) return;
  if (echo && !silent) WriteTextLine(ShellPrompt() + std::string(line));
  RunShellLine(line);
}

void RunBatchLine(BatchContext& batch, std::string_view line) {
  line = SkipShellBlanks(line);
  // Tested before expansion, so percent signs in a label are not expanded.
  if (!line.empty() && line.front() == ':') return;  // a label, or a "::" remark
  PercentContext context;
  context.batchMode = true;
  context.parameters = batch.parameters;
  context.variable = LookUpVariable;
  context.errorLevel = Shell.errorLevel;
  RunExpandedLine(ExpandPercents(line, context), Shell.echoOn);
}

}  // namespace

std::string ShellPrompt() {
  std::string dir = CurrentHostDirectory();
  if (dir.size() > 1 && dir.back() == kPathSeparator) dir.pop_back();
  return dir + ">";
}

bool BatchFlowInterrupted() {
  if (Shell.exitRequested || Shell.endAllBatches || Shell.brokenByUser) return true;
  BatchContext* batch = CurrentBatch();
  return batch && (batch->jumped || batch->ended || batch->chainRequested);
}

bool HandleBreakAfterCommand() {
  // Besides the key itself, a break can come from a program's exit status, noted in breakPending;
  // clearing that keeps one break from asking twice.
  bool broke = TakeInterruptKey() || Shell.breakPending;
  Shell.breakPending = false;
  if (!broke) return false;
  // Outside a batch file nothing is asked: the command itself was broken.
  if (Shell.batches.empty()) return Shell.brokenByUser = true;
  // Without a terminal there is no one to ask: the batch job ends.
  if (AskOnTerminal("Terminate batch job (Y/N)? ", "YN") != 'N') Shell.endAllBatches = Shell.brokenByUser = true;
  return true;
}

void RunBatchFile(const std::string& path, std::vector<std::string> parameters) {
  // Counts the files already running: the 64th still starts, the 65th is refused.
  if (Shell.batches.size() >= kMaximumBatchNesting) {
    ReportShellError("Batch nesting too deep");
    return;
  }
  BatchContext batch;
  batch.path = path;
  batch.parameters = std::move(parameters);
  batch.echoBefore = Shell.echoOn;
  if (!LoadBatchLines(path, batch.lines)) {
    ReportShellError("Batch file missing");
    return;
  }
  Shell.batches.push_back(&batch);
  while (!batch.ended && !Shell.exitRequested && !Shell.endAllBatches) {
    // A takeover reuses this context, so chained files add no nesting. It is checked before the
    // end of the lines, since the request may come from the last line.
    if (batch.chainRequested) {
      batch.chainRequested = false;
      batch.path = batch.chainPath;
      batch.parameters = std::move(batch.chainParameters);
      batch.nextLine = 0;
      if (!LoadBatchLines(batch.path, batch.lines)) {
        ReportShellError("Batch file missing");
        // Leaves the loop instead of returning, so that the pointer to the local context is still
        // popped and echo restored.
        break;
      }
    }
    if (batch.nextLine >= batch.lines.size()) break;
    // nextLine moves on before the line runs, so a command that sets it decides what runs next.
    std::string line = batch.lines[batch.nextLine++];
    batch.jumped = false;
    RunBatchLine(batch, line);
    HandleBreakAfterCommand();
  }
  Shell.batches.pop_back();
  Shell.echoOn = batch.echoBefore;
  // Cleared only by the outermost file, so that the loops around a nested one see it and stop too.
  if (Shell.batches.empty()) Shell.endAllBatches = false;
}

void RunTypedLine(std::string_view line) {
  PercentContext context;
  context.variable = LookUpVariable;
  context.errorLevel = Shell.errorLevel;
  RunExpandedLine(ExpandPercents(line, context), false);
}

}  // namespace tav
