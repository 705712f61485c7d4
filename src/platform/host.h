// The conventions of the host TAV runs on, from the one header of that host.
#pragma once

#if defined(_WIN32)
#include "platform/host_windows.h"
#else
#include "platform/host_posix.h"
#endif
