// Times the listing of a large directory against two floors measured on the
// same directory in the same run, and prints the figures:
//
//   bench_listing [files subdirectories]...
//
// Without arguments: 10,000 wave files with 100 subdirectories, then
// 100,000 with 1,000. Every figure is the median of several warm runs.
#include <QCoreApplication>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/main_dialog.h"
#include "app/player_app.h"
#include "bench/listing/floors.h"
#include "bench/listing/heap_use.h"
#include "platform/files/find_file.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "res/resource.h"

namespace {

using Clock = std::chrono::steady_clock;

// The listing's two searches alone, as it makes them, without the list: the
// part of its time that the file services take.
std::size_t SearchesOnly()
{
    std::size_t found = 0;
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA("*.wav", &data);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            ++found;
        } while (FindNextFileA(search, &data));
        FindClose(search);
    }
    search = FindFirstFileA("*", &data);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            found += (GetFileAttributesA(data.cFileName) & FILE_ATTRIBUTE_DIRECTORY) != 0;
        } while (FindNextFileA(search, &data));
        FindClose(search);
    }
    return found;
}

struct Size {
    int files = 0;
    int directories = 0;
};

double MedianMs(int runs, const std::function<void()>& run)
{
    run();  // warms the caches
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Names as a sound library has them: mixed case, a shared stem, numbers.
std::string MakeTree(const Size& size)
{
    std::string root = (std::filesystem::temp_directory_path() / "morvane-bench-XXXXXX").string();
    if (::mkdtemp(root.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    for (int i = 0; i < size.files; ++i) {
        const std::string name = root + "/" + (i % 3 == 0 ? "Take" : "take") + std::to_string(i) + (i % 7 == 0 ? ".WAV" : ".wav");
        const int fd = ::creat(name.c_str(), 0644);
        if (fd < 0) {
            std::perror(name.c_str());
            std::exit(1);
        }
        ::close(fd);
    }
    for (int i = 0; i < size.directories; ++i) {
        ::mkdir((root + "/Folder " + std::to_string(i)).c_str(), 0755);
    }
    return root;
}

std::vector<Size> SizesFrom(int argc, char** argv)
{
    std::vector<Size> sizes;
    for (int i = 1; i + 1 < argc; i += 2) {
        sizes.push_back({std::atoi(argv[i]), std::atoi(argv[i + 1])});
    }
    if (sizes.empty()) {
        sizes = {{10000, 100}, {100000, 1000}};
    }
    return sizes;
}

struct Figures {
    Size size;
    double floor_ms = 0;
    double stat_floor_ms = 0;
    double key_floor_ms = 0;
    double bytes_per_entry = 0;  // heap held by the listed list, beyond its texts
    double peak_mb = 0;          // the resident set's growth during a listing
    double searches_ms = 0;
    double fill_ms = 0;
    double shown_ms = 0;
    double all_ms = 0;
    double clear_ms = 0;
    int entries = 0;
};

std::string Locale()
{
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "C";
}

// The heap the list holds with every entry listed and shown, from an empty
// list, less the bytes of the entry texts themselves; and how much the
// resident set grows during that listing, the first of this directory in the
// process, before the floors have left freed memory to reuse.
void MeasureMemory(CMainDialog& dialog, Figures& figures)
{
    dialog.m_lstFiles.ResetContent();
    QCoreApplication::processEvents();
    const std::size_t before = listing_bench::HeapInUse();
    const std::size_t resident = listing_bench::ResidentBytes();
    listing_bench::ResetPeakResident();
    dialog.FillFileList();
    QCoreApplication::processEvents();
    const std::size_t after = listing_bench::HeapInUse();
    figures.peak_mb = static_cast<double>(listing_bench::PeakResidentBytes() - std::min(resident, listing_bench::PeakResidentBytes())) / 1e6;
    std::size_t texts = 0;
    const int count = dialog.m_lstFiles.GetCount();
    for (int i = 0; i < count; ++i) {
        texts += static_cast<std::size_t>(SendMessageA(dialog.m_lstFiles.m_hWnd, LB_GETTEXTLEN, i, 0));
    }
    figures.bytes_per_entry = (static_cast<double>(after) - static_cast<double>(before) - static_cast<double>(texts)) / count;

}

Figures Measure(const Size& size, CMainDialog& dialog)
{
    const std::string root = MakeTree(size);
    Figures figures{size};
    const int runs = size.files >= 50000 ? 5 : 9;
    // A directory that was written moments ago is read once for each search;
    // the figures are for one that is not being written.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (::chdir(root.c_str()) != 0) {
        std::perror("chdir");
        std::exit(1);
    }
    MeasureMemory(dialog, figures);
    figures.floor_ms = MedianMs(runs, [&] { listing_bench::ReadAndSort(root); });
    figures.stat_floor_ms = MedianMs(runs, [&] { listing_bench::ReadStatAndSort(root); });
    figures.key_floor_ms = MedianMs(runs, [&] { listing_bench::ReadKeyAndSort(root, Locale()); });
    figures.searches_ms = MedianMs(runs, [&] { SearchesOnly(); });
    figures.fill_ms = MedianMs(runs, [&] { dialog.FillFileList(); });
    // What the user waits for: the listing, and the list brought up to date
    // on the screen by the events it leaves behind.
    figures.shown_ms = MedianMs(runs, [&] {
        dialog.FillFileList();
        QCoreApplication::processEvents();
    });
    figures.entries = dialog.m_lstFiles.GetCount();
    // ALL and CLEAR as their buttons send them: one LB_SETSEL per file entry.
    const auto press = [&](int id) { SendMessageA(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); };
    figures.all_ms = MedianMs(runs, [&] { press(IDC_ALL); });
    figures.clear_ms = MedianMs(runs, [&] { press(IDC_CLEAR); });
    ::chdir("/");
    std::filesystem::remove_all(root);
    return figures;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!InitWindowSystem("morvane")) {
        std::fprintf(stderr, "bench_listing: no display\n");
        return 1;
    }
    CPlayerApp app;
    app.SetProgramPath((std::filesystem::current_path() / "morvane").string());
    CMainDialog dialog;
    app.m_pMainWnd = &dialog;
    if (!dialog.CreateModalWindow()) {
        std::fprintf(stderr, "bench_listing: the main window cannot be built\n");
        return 1;
    }

    std::printf("locale %s; memory: heap held per entry beyond the entry texts, and the resident set's growth "
                "during one listing\n",
                Locale().c_str());
    std::printf("%9s %6s %8s | %12s %14s %12s | %12s %12s %12s | %8s %8s | %9s %9s | %9s %9s\n", "files", "dirs",
                "entries", "readdir+sort", "+stat per name", "+ICU keys", "its searches", "FillFileList", "+shown",
                "vs floor", "vs ICU", "B/entry", "peak", "ALL", "CLEAR");
    std::vector<Figures> all;
    for (const Size& size : SizesFrom(argc, argv)) {
        const Figures f = Measure(size, dialog);
        all.push_back(f);
        std::printf("%9d %6d %8d | %9.1f ms %11.1f ms %9.1f ms | %9.1f ms %9.1f ms %9.1f ms | %7.2fx %7.2fx | "
                    "%9.1f %6.1f MB | %6.1f ms %6.1f ms\n",
                    f.size.files, f.size.directories, f.entries, f.floor_ms, f.stat_floor_ms, f.key_floor_ms,
                    f.searches_ms, f.fill_ms, f.shown_ms, f.fill_ms / f.floor_ms, f.fill_ms / f.key_floor_ms,
                    f.bytes_per_entry, f.peak_mb, f.all_ms, f.clear_ms);
        std::fflush(stdout);
    }
    // n log n from the first size to the last predicts this growth factor.
    if (all.size() >= 2) {
        const Figures& small = all.front();
        const Figures& large = all.back();
        const double n0 = small.size.files + small.size.directories;
        const double n1 = large.size.files + large.size.directories;
        std::printf("growth %.0f -> %.0f names: FillFileList x%.1f, floor x%.1f, n log n predicts x%.1f\n", n0, n1,
                    large.fill_ms / small.fill_ms, large.floor_ms / small.floor_ms,
                    (n1 * std::log2(n1)) / (n0 * std::log2(n0)));
    }

    dialog.EndDialog(IDCANCEL);
    dialog.RunModalWindow();
    app.m_pMainWnd = nullptr;
    return 0;
}
