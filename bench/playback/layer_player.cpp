#include "bench/playback/players.h"

#include "platform/media/mci.h"
#include "platform/media/testing.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace playback_bench {

namespace {

using Clock = std::chrono::steady_clock;

// Notices are recorded here rather than posted: the benchmark has no window.
HWND NoWindow() { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(1)); }

// The requests TogglePlay makes.
MCIDEVICEID Start(const std::string& file) {
    MCI_OPEN_PARMS open{0, 0, "waveaudio", file.c_str(), nullptr};
    if (mciSendCommandA(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&open)) != 0) {
        throw std::runtime_error("the layer cannot open " + file);
    }
    MCI_SET_PARMS set{0, MCI_FORMAT_SAMPLES, 0};
    mciSendCommandA(open.wDeviceID, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&set));
    MCI_PLAY_PARMS play{reinterpret_cast<DWORD_PTR>(NoWindow()), 0, 0};
    mciSendCommandA(open.wDeviceID, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&play));
    return open.wDeviceID;
}

// The requests StopPlayback makes.
void Finish(MCIDEVICEID device) {
    MCI_GENERIC_PARMS generic{};
    mciSendCommandA(device, MCI_STOP, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&generic));
    mciSendCommandA(device, MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&generic));
}

}  // namespace

double LayerStartMs(const std::string& file, bool warm, int runs) {
    media_testing::NoticeRecorder notices;
    std::vector<double> times;
    // Warm runs start on an output a run before them has brought up.
    if (warm) Finish(Start(file));
    for (int i = 0; i < runs; ++i) {
        if (!warm) media_testing::CloseOutput();
        std::this_thread::sleep_for(std::chrono::milliseconds(PressDelayMs(i)));
        const Clock::time_point pressed = Clock::now();
        MCIDEVICEID device = Start(file);
        while (media_testing::LastPlayFirstFrameTime() < pressed) std::this_thread::sleep_for(std::chrono::microseconds(100));
        times.push_back(std::chrono::duration<double, std::milli>(media_testing::LastPlayFirstFrameTime() - pressed).count());
        Finish(device);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void LayerPlayQueue(const std::vector<std::string>& files) {
    media_testing::NoticeRecorder notices;
    std::size_t ended = 0;
    for (const std::string& file : files) {
        MCIDEVICEID device = Start(file);
        notices.WaitFor(++ended, 24 * 3600 * 1000);
        Finish(device);
    }
    media_testing::WaitUntilOutputIdle(60000);
    media_testing::CloseOutput();
}

}  // namespace playback_bench
