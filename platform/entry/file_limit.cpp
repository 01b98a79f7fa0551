#include "platform/entry/file_limit.h"

#include <sys/resource.h>

bool MakeRoomForOpenFiles(std::size_t* limit) {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) return true;
    if (files.rlim_cur == RLIM_INFINITY || files.rlim_cur >= needed_open_files) return true;
    // No higher than needed: a descriptor past 1023 is more than select()
    // in some library below could take.
    if (files.rlim_max == RLIM_INFINITY || files.rlim_max >= needed_open_files) {
        files.rlim_cur = needed_open_files;
        if (setrlimit(RLIMIT_NOFILE, &files) == 0) return true;
    }
    *limit = static_cast<std::size_t>(files.rlim_cur);
    return false;
}
