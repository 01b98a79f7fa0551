/*
 * Reads the process's memory figures from two sources: malloc's statistics for the heap, and the
 * kernel's status file for the resident set and its peak.
 */
#include "bench/listing/heap_use.h"

#include <malloc.h>

#include <fstream>
#include <string>

namespace listing_bench {
namespace {

std::size_t StatusField(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            // The kernel reports kB and stoull stops at the unit, so "2048 kB" gives 2097152
            // bytes.
            return std::stoull(line.substr(field.size() + 1)) * 1024;
        }
    }
    return 0;
}

}  // namespace

std::size_t HeapInUse()
{
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

std::size_t ResidentBytes()
{
    return StatusField("VmRSS");
}

std::size_t PeakResidentBytes()
{
    return StatusField("VmHWM");
}

void ResetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace listing_bench
