// The floor as a program of its own, for benchmarks that run players side
// by side through a real sound server: plays its arguments one after another
// through one open SDL device and exits.
//
//   sdl_floor_player FILE...
#include "bench/playback/players.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    std::vector<std::string> files(argv + 1, argv + argc);
    try {
        playback_bench::FloorPlayQueue(files);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sdl_floor_player: %s\n", error.what());
        return 1;
    }
    return 0;
}
