/*
 * Holds one process-wide pointer to the caller's watch, neither copying nor freeing it.
 */
#include "platform/child_watch.h"

namespace tav {
namespace {

const ChildWatch* currentWatch = nullptr;

}  // namespace

void SetChildWatch(const ChildWatch* watch) { currentWatch = watch; }
const ChildWatch* CurrentChildWatch() { return currentWatch; }

}  // namespace tav
