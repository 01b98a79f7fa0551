// The program's mciSendCommandA: the media layer lives in a module of its own
// beside the program file, loaded by the first request, so that starting the
// program does not wait for the sound and decoding libraries to load.
#include <dlfcn.h>
#include <unistd.h>

#include <string>

#include "platform/media/module/module_entry.h"
#include "platform/window/window.h"

namespace {

std::string ModulePath() {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0) return kMediaModuleFile;
    path.resize(static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/') + 1) + kMediaModuleFile;
}

// Loaded once, on the window thread, which makes every request.
MediaCommandFunction LoadModule() {
    void* module = dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) return nullptr;
    auto start = reinterpret_cast<MediaStartFunction>(dlsym(module, kMediaStartSymbol));
    auto command = reinterpret_cast<MediaCommandFunction>(dlsym(module, kMediaCommandSymbol));
    if (start == nullptr || command == nullptr) return nullptr;
    start(&PostMessageA);
    return command;
}

}  // namespace

MCIERROR mciSendCommandA(MCIDEVICEID device, UINT command, DWORD_PTR flags, DWORD_PTR block) {
    static const MediaCommandFunction module_command = LoadModule();
    // Without its module the program has no wave output to offer.
    if (module_command == nullptr) return MCIERR_CANNOT_LOAD_DRIVER;
    return module_command(device, command, flags, block);
}
