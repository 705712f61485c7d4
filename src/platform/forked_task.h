// A piece of the running program carried on in a copy of it, so that the
// commands of a pipe run at the same time, internal ones included. POSIX
// only: the hosts without fork run no interpreter of ours.
#pragma once

#include <functional>
#include <vector>

#include "platform/file_io.h"

namespace tav {

using TaskId = int;  // -1: not started
inline constexpr TaskId kNoTask = -1;

// The copy closes the files of closeInTask, takes the default handling of
// the break keys, the termination signals and a broken pipe (unless that is
// ignored), runs task and ends with its result as exit status, without the
// clean-up of the running program.
TaskId StartForkedTask(const std::function<int()>& task, const std::vector<HostFile>& closeInTask);

// The exit status of the task (as RunChildProgram gives it), -1 when it
// cannot be waited for.
int WaitForTask(TaskId task);

}  // namespace tav
