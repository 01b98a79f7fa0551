// Start-up benchmark: how long a program takes from being started to its
// main window shown and painted, and its peak resident memory, for each
// program named, beside the first one as the baseline. Offscreen, the first
// paint is reported by a probe library preloaded into the program; under a
// private Xvfb server it is observed from outside by polling the server.
//
//   startup_bench [--runs N] [--platform offscreen|xvfb|both] [--dir PATH] [PROGRAM...]
//
// Without programs it measures the minimal Qt dialog built beside it against
// the morvane program of the same build, with the replica dialog between them:
// the morvane window's controls and texts in plain Qt. Programs after the
// replica are also given against it, which tells what the window's content
// costs in the toolkit from what the program adds around it.
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "x_display.h"

extern char** environ;

namespace {

constexpr int show_timeout_ms = 10000;
constexpr int poll_interval_us = 1000;

struct Sample {
    double startup_ms = 0;
    double peak_mib = 0;
};

struct Options {
    int runs = 10;
    bool offscreen = true;
    bool xvfb = true;
    std::string directory;
    std::vector<std::string> programs;
};

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& settings) {
    static const char* const replaced[] = {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY=", "LD_PRELOAD=",
                                           "SDL_AUDIODRIVER=", "STARTUP_PROBE_FD="};
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const bool drop = std::any_of(std::begin(replaced), std::end(replaced), [entry](const char* name) {
            return std::strncmp(*entry, name, std::strlen(name)) == 0;
        });
        if (!drop) environment.emplace_back(*entry);
    }
    environment.emplace_back("SDL_AUDIODRIVER=dummy");
    environment.insert(environment.end(), settings.begin(), settings.end());
    return environment;
}

std::optional<Sample> MeasureOffscreen(const Options& options, const std::string& program) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    SpawnRequest request{program, options.directory,
                         ChildEnvironment({"QT_QPA_PLATFORM=offscreen", "LD_PRELOAD=" STARTUP_PROBE_PATH,
                                           "STARTUP_PROBE_FD=3"}),
                         fds[1]};
    const long long started_ns = MonotonicNs();
    ChildProcess child(request);
    close(fds[1]);

    std::string line;
    pollfd ready{fds[0], POLLIN, 0};
    while (child.Pid() > 0 && line.find('\n') == std::string::npos && poll(&ready, 1, show_timeout_ms) > 0) {
        char buffer[64];
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0) break;  // the program ended without painting
        line.append(buffer, static_cast<size_t>(got));
    }
    close(fds[0]);
    const long peak_kib = child.KillAndPeakKiB();
    if (line.find('\n') == std::string::npos) return std::nullopt;
    return Sample{static_cast<double>(std::atoll(line.c_str()) - started_ns) / 1e6, peak_kib / 1024.0};
}

std::optional<Sample> MeasureXvfb(const Options& options, const std::string& program, const std::string& display,
                                  XWindowWatch& watch) {
    SpawnRequest request{program, options.directory,
                         ChildEnvironment({"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display}), -1};
    const long long started_ns = MonotonicNs();
    ChildProcess child(request);
    std::optional<long long> painted_ns;
    while (child.Running() && MonotonicNs() - started_ns < show_timeout_ms * 1000000LL) {
        if (watch.PaintedWindowOf(child.Pid())) {
            painted_ns = MonotonicNs();
            break;
        }
        usleep(poll_interval_us);
    }
    const long peak_kib = child.KillAndPeakKiB();
    if (!painted_ns) return std::nullopt;
    return Sample{static_cast<double>(*painted_ns - started_ns) / 1e6, peak_kib / 1024.0};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

template <typename Measure>
void RunPlatform(const char* platform, const Options& options, Measure measure) {
    const size_t count = options.programs.size();
    std::vector<std::vector<Sample>> samples(count);
    std::vector<int> failures(count, 0);
    for (const std::string& program : options.programs) measure(program);  // warm the caches, untimed
    // Interleaved, so that drifts of the machine touch every program alike.
    for (int run = 0; run < options.runs; ++run) {
        for (size_t p = 0; p < count; ++p) {
            if (std::optional<Sample> sample = measure(options.programs[p])) samples[p].push_back(*sample);
            else ++failures[p];
        }
    }

    double base_ms = 0;
    double base_mib = 0;
    double replica_ms = 0;
    double replica_mib = 0;
    for (size_t p = 0; p < count; ++p) {
        const std::string name = BaseName(options.programs[p]);
        if (samples[p].empty()) {
            std::printf("%-10s %-16s showed no painted window in any run (it ended, or %d s passed)\n", platform,
                        name.c_str(), show_timeout_ms / 1000);
            continue;
        }
        std::vector<double> ms, mib;
        for (const Sample& s : samples[p]) {
            ms.push_back(s.startup_ms);
            mib.push_back(s.peak_mib);
        }
        const double median_ms = Median(ms);
        const double median_mib = Median(mib);
        if (p == 0) {
            base_ms = median_ms;
            base_mib = median_mib;
        }
        std::printf("%-10s %-16s %8.1f %8.1f %8.1f %9.1f", platform, name.c_str(), median_ms,
                    *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()), median_mib);
        if (p > 0 && base_ms > 0) std::printf("   %5.2fx %5.2fx", median_ms / base_ms, median_mib / base_mib);
        if (replica_ms > 0) std::printf("   %5.2fx %5.2fx", median_ms / replica_ms, median_mib / replica_mib);
        if (p > 0 && name == "replica_dialog") {
            replica_ms = median_ms;
            replica_mib = median_mib;
        }
        if (failures[p] > 0) std::printf("   (failed %d of %d runs)", failures[p], options.runs);
        std::printf("\n");
    }
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            options.runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--platform" && i + 1 < argc) {
            const std::string platform = argv[++i];
            options.offscreen = platform == "offscreen" || platform == "both";
            options.xvfb = platform == "xvfb" || platform == "both";
            if (!options.offscreen && !options.xvfb) return false;
        } else if (arg == "--dir" && i + 1 < argc) {
            options.directory = argv[++i];
        } else if (arg.starts_with("--")) {
            return false;
        } else {
            options.programs.push_back(arg);
        }
    }
    if (options.programs.empty()) options.programs = {MINIMAL_DIALOG_PATH, REPLICA_DIALOG_PATH, MORVANE_PATH};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--runs N] [--platform offscreen|xvfb|both] [--dir PATH] [PROGRAM...]\n",
                     argv[0]);
        return 2;
    }
    std::vector<std::string> present;
    for (const std::string& program : options.programs) {
        // Absolute, since the programs run in another directory.
        char resolved[PATH_MAX];
        if (realpath(program.c_str(), resolved) != nullptr && access(resolved, X_OK) == 0) present.emplace_back(resolved);
        else std::printf("skipped: %s is not there (not built?)\n", program.c_str());
    }
    options.programs = present;
    if (options.programs.empty()) return 1;

    char scratch[] = "/tmp/startup_bench-XXXXXX";
    const bool own_directory = options.directory.empty();
    if (own_directory) {
        if (mkdtemp(scratch) == nullptr) return 1;
        options.directory = scratch;  // an empty directory: the same listing for every run
    }

    std::printf("Start-up to the main window shown and painted, and peak resident memory (max RSS);\n"
                "%d runs per program after one untimed run, in %s. The first program is the baseline.\n\n",
                options.runs, options.directory.c_str());
    std::printf("%-10s %-16s %8s %8s %8s %9s   %-13s   %s\n", "platform", "program", "median", "min", "max", "peak",
                "vs baseline", "vs replica");
    std::printf("%-10s %-16s %8s %8s %8s %9s   %-13s   %s\n", "", "", "ms", "ms", "ms", "MiB", "time  memory",
                "time  memory");
    if (options.offscreen) {
        RunPlatform("offscreen", options, [&](const std::string& program) { return MeasureOffscreen(options, program); });
    }
    if (options.xvfb) {
        XvfbServer server;
        std::optional<XWindowWatch> watch;
        if (!server.Name().empty()) watch.emplace(server.Name());
        if (!watch || !watch->Connected()) {
            std::printf("%-10s not measured: no Xvfb server could be started\n", "xvfb");
        } else {
            RunPlatform("xvfb", options, [&](const std::string& program) {
                return MeasureXvfb(options, program, server.Name(), *watch);
            });
        }
    }
    if (own_directory) rmdir(scratch);
    return 0;
}
