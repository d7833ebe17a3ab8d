// The process's resident memory, for the benchmarks' figures of what a step grows.
#pragma once

#include <fstream>
#include <string>

// Kilobytes, or -1 where /proc does not tell.
inline long residentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}
