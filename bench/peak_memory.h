// The high-water mark of this process's own memory, for the benchmarks that measure a step in a
// fresh process. getrusage's maxrss would not do: Linux carries the parent's peak over fork and
// exec, and the parent has just built the drawing.
#pragma once

#include <cstdio>

namespace kandrel::bench {

inline long PeakKilobytes() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long kilobytes = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld kB", &kilobytes) == 1) break;
    std::fclose(status);
    return kilobytes;
}

}  // namespace kandrel::bench
