// Who raised a signal: a fault of this process, or another process asking it to
// end. A crash signal (SIGSEGV, SIGABRT, ...) the kernel raises for a fault means
// the program's memory may be wrong; the same signal sent with kill is a request
// like SIGTERM, and the drawing is kept.
#pragma once

#include <sys/types.h>

// Whether a signal with this si_code and si_pid was sent by a process other than
// self: kill (SI_USER), sigqueue (SI_QUEUE) or tgkill (SI_TKILL). A fault's code is
// the kernel's own (above 0), and a signal the process sent itself (abort's SIGABRT,
// raise) is its own fault too. Async-signal-safe.
bool sentByAnotherProcess(int code, pid_t sender, pid_t self);
