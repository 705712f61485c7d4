// The interpreter's copy reporting its status before it ends.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/posix/posix_internal.h"

namespace tav {
namespace {

int reportTo = -1;        // in the copy: where its status goes
int leftDescriptor = -1;  // in the copy: what its end releases
pid_t endingCopy = -1;    // in the program: the copy that reported and is ending

void ReapAtEnd() { ReapEndingCopy(); }

}  // namespace

void BecomeReportingCopy(int writeEnd) {
  // A copy made by a copy reports to its own parent only.
  LeaveReportingCopy();
  if (leftDescriptor >= 0) close(leftDescriptor);
  leftDescriptor = -1;
  reportTo = writeEnd;
}

void ReportCopyStatus(int status) {
  if (reportTo < 0) return;
  const unsigned char level = static_cast<unsigned char>(status & 0xFF);
  while (write(reportTo, &level, 1) < 0 && errno == EINTR) {
  }
  close(reportTo);
  reportTo = -1;
}

bool LeaveToCopyEnd(int descriptor) {
  if (reportTo < 0 || descriptor < 0) return false;
  if (leftDescriptor >= 0) close(leftDescriptor);
  leftDescriptor = descriptor;
  return true;
}

void LeaveReportingCopy() {
  if (reportTo >= 0) close(reportTo);
  reportTo = -1;
}

void NoteEndingCopy(int process) {
  static const bool reapedAtEnd = std::atexit(ReapAtEnd) == 0;
  ReapEndingCopy();
  endingCopy = process;
  if (!reapedAtEnd) ReapEndingCopy();
}

void ReapEndingCopy() {
  if (endingCopy <= 0) return;
  while (waitpid(endingCopy, nullptr, 0) < 0 && errno == EINTR) {
  }
  endingCopy = -1;
}

}  // namespace tav
