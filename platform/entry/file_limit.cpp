#include "platform/entry/file_limit.h"

#include <sys/resource.h>

#include <algorithm>

bool MakeRoomForOpenFiles(std::size_t* limit) {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) return true;
    if (files.rlim_cur == RLIM_INFINITY || files.rlim_cur >= wanted_open_files) return true;
    // No higher than wanted: a descriptor past 1023 is more than select()
    // in some library below could take.
    const rlim_t raised = files.rlim_max == RLIM_INFINITY ? rlim_t{wanted_open_files}
                                                           : std::min<rlim_t>(files.rlim_max, wanted_open_files);
    if (raised > files.rlim_cur) {
        rlimit wider = files;
        wider.rlim_cur = raised;
        if (setrlimit(RLIMIT_NOFILE, &wider) == 0) files = wider;
    }
    *limit = static_cast<std::size_t>(files.rlim_cur);
    return files.rlim_cur >= fewest_open_files;
}
