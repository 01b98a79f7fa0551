// Playback through the media layer against its floor, a minimal SDL program
// that streams the same files through one open device, each measured in a
// child process of its own in the same run, and prints the figures:
//
//   bench_playback [--cpu-seconds N] [--large-mb N] [--server]
//
// Sound goes to SDL's disk driver: paced in real time where timing counts,
// unpaced into /dev/null for the memory runs. With --server, CPU time and
// wake-ups are measured again through the PulseAudio-protocol server the
// environment names (PULSE_SERVER): the layer on the output it chooses for
// itself there (the server's own stream), the floor on SDL's pulseaudio
// backend, and the layer once more through SDL's pulseaudio backend, as it
// played before it had an output of its own for such a server
// (bench/e2e/bench_server_playback.py brings up such a server).
// Figures:
//   start latency     Play pressed to the first frame taken by the output
//                     (median of 7 with the output closed, of 23 spread over
//                     a callback's period with it already running);
//   inserted silence  frames of silence between consecutive files of a queue,
//                     of the same format and from 44.1 to 48 kHz;
//   CPU time          user and system time of playing a file of N seconds;
//   wake-ups          the times its threads went to sleep while playing it
//                     (voluntary context switches), per second;
//   peak memory       the resident set while playing a 10 MB and a large file.
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <SDL_log.h>

#include "bench/playback/bench_files.h"
#include "bench/playback/players.h"

namespace {

using namespace playback_bench;

struct ChildResult {
    double value = -1;      // what the child reported
    double cpu_seconds = 0;  // its user and system time
    double peak_mib = 0;     // its peak resident set
    long sleeps = 0;         // the times its threads went to sleep, each a wake-up later
    bool ok = false;
};

// Runs body in a child process with the given SDL disk settings; body's
// result comes back through a pipe, the child's costs through wait4.
// sdl_driver: the SDL backend the child uses; "disk" writes to disk_file,
// and an empty one leaves the choice to the player.
ChildResult InChild(const std::string& disk_file, const char* delay_ms, const std::function<double()>& body,
                    const char* sdl_driver = "disk") {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return {};
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        close(pipe_fds[0]);
        if (*sdl_driver) {
            setenv("SDL_AUDIODRIVER", sdl_driver, 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
        setenv("SDL_DISKAUDIOFILE", disk_file.c_str(), 1);
        if (delay_ms) setenv("SDL_DISKAUDIODELAY", delay_ms, 1);
        // The disk driver announces itself at every open; the table is what counts here.
        SDL_LogSetAllPriority(SDL_NUM_LOG_PRIORITIES);
        double value = -1;
        try {
            value = body();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "bench_playback: %s\n", error.what());
        }
        ssize_t written = write(pipe_fds[1], &value, sizeof value);
        _exit(written == sizeof value ? 0 : 1);
    }
    close(pipe_fds[1]);
    ChildResult result;
    ssize_t got = read(pipe_fds[0], &result.value, sizeof result.value);
    close(pipe_fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    result.ok = got == sizeof result.value && WIFEXITED(status) && WEXITSTATUS(status) == 0 && result.value >= 0;
    result.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    result.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
    result.sleeps = usage.ru_nvcsw;
    return result;
}

void Row(const char* figure, double layer, double floor, const char* format) {
    char a[32], b[32];
    std::snprintf(a, sizeof a, format, layer);
    std::snprintf(b, sizeof b, format, floor);
    std::printf("%-46s %12s %12s\n", figure, layer < 0 ? "failed" : a, floor < 0 ? "failed" : b);
}

double Value(const ChildResult& r) { return r.ok ? r.value : -1; }

struct Options {
    int cpu_seconds = 60;
    int large_mb = 1024;
    bool server = false;
};

Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--server") == 0) options.server = true;
        if (i + 1 >= argc) break;
        if (std::strcmp(argv[i], "--cpu-seconds") == 0) options.cpu_seconds = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--large-mb") == 0) options.large_mb = std::atoi(argv[i + 1]);
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    std::string root = (std::filesystem::temp_directory_path() / "morvane-bench-XXXXXX").string();
    if (!mkdtemp(root.data())) return 1;
    auto at = [&](const std::string& name) { return root + "/" + name; };

    // Queues of half-second files: four of one format, and one at 44.1 kHz followed by one at 48 kHz.
    std::vector<std::vector<float>> same;
    std::vector<std::string> same_files;
    for (std::uint32_t i = 0; i < 4; ++i) {
        same_files.push_back(at("same" + std::to_string(i) + ".wav"));
        same.push_back(WriteNoise(same_files.back(), 44100, 22050, i + 1));
    }
    std::vector<std::string> mixed_files = {at("mixed0.wav"), at("mixed1.wav")};
    std::vector<std::vector<float>> mixed = {WriteNoise(mixed_files[0], 44100, 22050, 7), {}};
    WriteNoise(mixed_files[1], 48000, 24000, 8);
    const std::vector<std::size_t> mixed_lengths = {22050, 22050};
    const std::string timed = at("timed.wav");
    WriteNoise(timed, 44100, static_cast<std::size_t>(options.cpu_seconds) * 44100, 9);
    const std::string ten_mb = at("ten_mb.wav");
    WriteNoise(ten_mb, 44100, 10u * 1000 * 1000 / 4, 10);
    const std::string large = at("large.wav");
    WriteLargeNoise(large, static_cast<std::uint64_t>(options.large_mb) * 1024 * 1024);

    // The children start from this process's pages; give back what making the files took.
    malloc_trim(0);
    const double idle_mib = InChild("/dev/null", nullptr, [] { return 0.0; }).peak_mib;

    const std::string capture = at("capture.raw");
    auto gaps = [&](auto play, const std::vector<std::string>& files, const std::vector<std::vector<float>>& exact,
                    const std::vector<std::size_t>& lengths) {
        return InChild(capture, nullptr, [&] {
            play(files);
            return static_cast<double>(InsertedFrames(ReadFloats(capture), exact, lengths));
        });
    };
    auto play_file = [](auto play, const std::string& file) { return [=] { play({file}); return 0.0; }; };

    std::printf("Playback benchmark: SDL disk driver; layer = the media layer as the queue drives it,\n"
                "floor = a minimal SDL program streaming the same files through one open device.\n\n");
    std::printf("%-46s %12s %12s\n", "", "layer", "floor");
    for (bool warm : {false, true}) {
        // A running output takes a play at its next callback, so warm runs spread over a callback's period.
        const int runs = warm ? 23 : 7;
        ChildResult layer = InChild("/dev/null", nullptr, [&] { return LayerStartMs(same_files[0], warm, runs); });
        ChildResult floor = InChild("/dev/null", nullptr, [&] { return FloorStartMs(same_files[0], warm, runs); });
        Row(warm ? "start latency, output running (ms)" : "start latency, output closed (ms)", Value(layer), Value(floor), "%.2f");
    }
    std::vector<std::size_t> same_lengths(4, 22050);
    Row("inserted silence, same format (frames)", Value(gaps(LayerPlayQueue, same_files, same, same_lengths)),
        Value(gaps(FloorPlayQueue, same_files, same, same_lengths)), "%.0f");
    Row("inserted silence, 44.1 to 48 kHz (frames)", Value(gaps(LayerPlayQueue, mixed_files, mixed, mixed_lengths)),
        Value(gaps(FloorPlayQueue, mixed_files, mixed, mixed_lengths)), "%.0f");

    ChildResult layer_cpu = InChild("/dev/null", nullptr, play_file(LayerPlayQueue, timed));
    ChildResult floor_cpu = InChild("/dev/null", nullptr, play_file(FloorPlayQueue, timed));
    char figure[64];
    std::snprintf(figure, sizeof figure, "CPU time, playing %d s (s)", options.cpu_seconds);
    Row(figure, layer_cpu.ok ? layer_cpu.cpu_seconds : -1, floor_cpu.ok ? floor_cpu.cpu_seconds : -1, "%.3f");
    auto per_second = [&](const ChildResult& r) { return r.ok ? static_cast<double>(r.sleeps) / options.cpu_seconds : -1; };
    Row("wake-ups while playing (per s)", per_second(layer_cpu), per_second(floor_cpu), "%.1f");
    if (options.server) {
        // The program's own choice of output against SDL's backend for the same server.
        ChildResult layer_server = InChild("/dev/null", nullptr, play_file(LayerPlayQueue, timed), "");
        ChildResult floor_server = InChild("/dev/null", nullptr, play_file(FloorPlayQueue, timed), "pulseaudio");
        std::snprintf(figure, sizeof figure, "CPU time, playing %d s, sound server (s)", options.cpu_seconds);
        Row(figure, layer_server.ok ? layer_server.cpu_seconds : -1, floor_server.ok ? floor_server.cpu_seconds : -1,
            "%.3f");
        Row("wake-ups while playing, sound server (per s)", per_second(layer_server), per_second(floor_server), "%.1f");
        // The layer as it played before it had an output of its own there.
        ChildResult layer_sdl = InChild("/dev/null", nullptr, play_file(LayerPlayQueue, timed), "pulseaudio");
        std::snprintf(figure, sizeof figure, "CPU time, playing %d s, through SDL (s)", options.cpu_seconds);
        Row(figure, layer_sdl.ok ? layer_sdl.cpu_seconds : -1, floor_server.ok ? floor_server.cpu_seconds : -1, "%.3f");
        Row("wake-ups while playing, through SDL (per s)", per_second(layer_sdl), per_second(floor_server), "%.1f");
    }

    for (const auto& [name, file] : {std::pair<std::string, std::string>{"10 MB", ten_mb},
                                     {std::to_string(options.large_mb) + " MB", large}}) {
        ChildResult layer = InChild("/dev/null", "0", play_file(LayerPlayQueue, file));
        ChildResult floor = InChild("/dev/null", "0", play_file(FloorPlayQueue, file));
        std::snprintf(figure, sizeof figure, "peak memory, playing the %s file (MiB)", name.c_str());
        Row(figure, layer.ok ? layer.peak_mib : -1, floor.ok ? floor.peak_mib : -1, "%.1f");
    }
    std::printf("(a child that plays nothing peaks at %.1f MiB)\n", idle_mib);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return 0;
}
