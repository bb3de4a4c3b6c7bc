// What the kernel knows of a running process: the processor time it has used and its
// peak resident memory, read from /proc.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>

namespace zk::bench {

// Time on a processor so far. /proc/PID/schedstat counts nanoseconds; where the kernel
// has no schedstat, utime+stime of /proc/PID/stat stand in (clock ticks, 10 ms).
std::optional<std::chrono::nanoseconds> processorTime(pid_t pid);

// VmHWM of /proc/PID/status, in kilobytes.
std::optional<long> peakResidentKb(pid_t pid);

}  // namespace zk::bench
