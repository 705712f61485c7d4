// Shared by the POSIX files of the platform layer only.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace tav {

// Leaves the DOS number of a host error for LastDosError; false for the caller.
bool FailWithHostError(int hostError);

// The DOS attribute byte of an entry named name with status st.
std::uint8_t DosAttributesOf(std::string_view name, const struct stat& st);

// The permission bits that the attribute byte asks for: read-only clears
// every write bit, its absence gives the owner write permission back.
mode_t ModeForDosAttributes(mode_t current, std::uint8_t attributes);

// The run's private directory (ends with "/"), empty while there is none:
// every file created inside it gets mode 0600.
std::string& PrivateDirectoryPrefix();

// The lock file in each run's private directory ("tav-" and six
// characters), and the sweep at the start of a run: in base, every such
// directory of this user whose lock no run holds loses the files the run
// made (its script with a password, its answer files, its list, its swap
// file) and, once empty, itself. A back-up copy of an archive or what a
// template left there is kept, with the directory.
inline constexpr const char* kRunLockName = ".lock";
void RemoveStaleRunDirectories(const std::string& base, const std::string& own);

// The entry of directory (ending with the separator) that equals name
// without regard to case, the first in byte order where several do; false
// when the directory cannot be read. match is empty when none equals it.
// Links count as any entry: the programs along PATH are often links.
bool MatchEntryWithoutCase(std::string_view directory, std::string_view name, std::string& match);

// The interpreter's copy of the running program runs while the program
// only waits for it. Held to the processor the program runs on, the copy
// starts, and its end wakes the program, without waking another processor
// (on a virtual machine each such wake-up costs a good part of a
// millisecond). HoldThisProcessor
// before the fork (false when the host does not let it);
// ReleaseHeldProcessor in the program once the copy ended, and in a task
// the copy forks, which runs beside it; GiveProgramEveryProcessor in a
// child made with vfork just before it runs a program (it changes no
// memory), so that the program may use every processor the running program
// had.
bool HoldThisProcessor();
void ReleaseHeldProcessor();
void GiveProgramEveryProcessor();

// The interpreter's copy reports its status to the running program as soon
// as its interpreter has returned, and then only ends: it closes what it
// still holds, and the release of a removed directory waits for the disk
// where that is mounted with discard. The program goes on with its own
// clean-up meanwhile, and waits for the copy's end before it starts the
// next copy and before it ends itself (ReapEndingCopy, also at exit).
// In the copy: BecomeReportingCopy with the pipe's end after the fork,
// ReportCopyStatus once the interpreter returned, LeaveReportingCopy in a
// task it forks; LeaveToCopyEnd keeps the descriptor of a directory that
// was removed for the copy's end to close (closing the one kept before),
// false outside such a copy. In the program: NoteEndingCopy with the copy
// whose report came.
void BecomeReportingCopy(int writeEnd);
void ReportCopyStatus(int status);
void LeaveReportingCopy();
bool LeaveToCopyEnd(int descriptor);
void NoteEndingCopy(int process);
void ReapEndingCopy();

}  // namespace tav
