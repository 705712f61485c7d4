// Holding the interpreter's copy to the processor its parent runs on.
#include <sched.h>

#include "platform/posix/posix_internal.h"

namespace tav {
namespace {

#ifdef __linux__
cpu_set_t processorsBefore;
#endif
// processorsBefore counts only while this is true.
bool held = false;

}  // namespace

bool HoldThisProcessor() {
#ifdef __linux__
  // A second hold would save the single processor as the set to go back to.
  if (held) return false;
  const int processor = sched_getcpu();
  if (processor < 0 || processor >= CPU_SETSIZE) return false;
  if (sched_getaffinity(0, sizeof processorsBefore, &processorsBefore) != 0) return false;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(processor, &one);
  held = sched_setaffinity(0, sizeof one, &one) == 0;
#endif
  return held;
}

void ReleaseHeldProcessor() {
  if (!held) return;
  held = false;
#ifdef __linux__
  sched_setaffinity(0, sizeof processorsBefore, &processorsBefore);
#endif
}

void GiveProgramEveryProcessor() {
#ifdef __linux__
  // held stays set: a child made with vfork shares this memory, and clearing it would make the
  // parent's ReleaseHeldProcessor return without restoring its processors.
  if (held) sched_setaffinity(0, sizeof processorsBefore, &processorsBefore);
#endif
}

}  // namespace tav
