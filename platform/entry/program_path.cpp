#include "platform/entry/program_path.h"

#include <sys/auxv.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

std::string ProgramPath() {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length > 0) {
        path.resize(static_cast<std::size_t>(length));
        return path;
    }
    // Without /proc (a chroot, a bare container): the name the program was
    // executed by, with its links resolved, bin/morvane leading to the
    // program file. Asked at start, before any change of directory, so that
    // a relative name still means what it meant to the one who started it.
    const char* executed = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    char resolved[PATH_MAX];
    if (executed == nullptr || realpath(executed, resolved) == nullptr) return {};
    return resolved;
}
