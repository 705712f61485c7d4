// Unpacking into a target directory without ever writing through a
// symbolic link there: the unarchiver runs in a fresh directory made inside
// the target, and what it unpacked is then moved into the target entry by
// entry. A link that has a member's name, or the name of a member's
// directory, is replaced as a directory entry (with -k what is there
// stays). The tavplace program does this, and so does tavcmd itself for a
// line that names the tavplace shipped beside it.
#pragma once

#include <string>
#include <vector>

#include "platform/child_process.h"

namespace tav {

// words: DIR [-k] [-i] [-f] [-q] [-o NAME] PROGRAM [ARGUMENTS...], PROGRAM
// a path. With -f (a flat extraction) the directories left empty in the
// fresh directory are removed before anything is placed. With -q the
// program's standard output (unless -o names a file) and standard error go
// to the null device (a probe whose exit code is the answer). With -o (or -oNAME) the program's standard output
// is the new file NAME (a plain name) of the fresh directory, placed as
// every other file: a compressor's output goes in by the same rules. With
// -i the
// arguments after the first "--" are file masks, each handed on as a
// pattern that matches without regard to case, for an unarchiver that
// matches names as written; the "--" stays, so that no mask is taken for an
// option. setup is what the unarchiver gets besides its arguments; its
// current directory is the fresh one.
//
// The result is the unarchiver's exit code, or 1 when something could not
// be put in place, or 2 for wrong words. An unarchiver that ended with a
// non-zero code or by a signal (a termination signal that was sent on to
// it, or the break key) may have left a file cut short: its files then go
// in only under names that are free, never in place of a file there. What
// is not put in place stays in the fresh directory, which is then named
// ("kept in"), and so does everything after any error while listing,
// moving or removing: nothing is lost. A termination signal noted
// meanwhile (TerminationSignal) is left for the caller to end by, once the
// files are in.
int RunPlacement(const std::vector<std::string>& words, const ChildSetup& setup);

}  // namespace tav
