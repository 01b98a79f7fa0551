/*
 * Wraps the media layer's commands as plain calls, each sending a zeroed parameter block by
 * address, and plays lists of files on top of them. The id that Open returns is what the other
 * calls take, until Close ends it. Both forms of PlayQueue run the same loop and differ only in
 * how they wait for a notice.
 */
#include "tests/media/mci_calls.h"

#include <functional>

namespace media_test {

MCIDEVICEID Open(const std::filesystem::path& name, MCIERROR* error) {
    std::string element = name.string();
    MCI_OPEN_PARMS open{};
    // The flags leave out MCI_OPEN_TYPE, so this type does not count and the file name's extension
    // decides: a good wave named .snd is refused with MCIERR_EXTENSION_NOT_FOUND.
    open.lpstrDeviceType = "waveaudio";
    open.lpstrElementName = element.c_str();
    MCIERROR result = mciSendCommandA(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&open));
    if (error) *error = result;
    return result == 0 ? open.wDeviceID : 0;
}

MCIERROR SetSamples(MCIDEVICEID device) {
    MCI_SET_PARMS set{};
    set.dwTimeFormat = MCI_FORMAT_SAMPLES;
    return mciSendCommandA(device, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&set));
}

MCIERROR PlayNotify(MCIDEVICEID device, HWND window) {
    MCI_PLAY_PARMS play{};
    play.dwCallback = reinterpret_cast<DWORD_PTR>(window);
    return mciSendCommandA(device, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&play));
}

MCIERROR Stop(MCIDEVICEID device) {
    MCI_GENERIC_PARMS generic{};
    return mciSendCommandA(device, MCI_STOP, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&generic));
}

MCIERROR Close(MCIDEVICEID device) {
    MCI_GENERIC_PARMS generic{};
    return mciSendCommandA(device, MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&generic));
}

namespace {

bool PlayQueueWaiting(const std::vector<std::filesystem::path>& files, const media_testing::NoticeRecorder& notices,
                      const std::function<bool(std::size_t)>& wait_for) {
    // Counts on from the notices already recorded, so that one recorder can serve several plays:
    // with one there before, the first file waits for the second.
    std::size_t expected = notices.notices().size();
    for (const auto& file : files) {
        MCIDEVICEID device = Open(file);
        if (device == 0 || SetSamples(device) != 0 || PlayNotify(device) != 0) return false;
        if (!wait_for(++expected)) return false;
        // The file has ended by now, so the stop adds no second notice and the count stays in
        // step.
        Stop(device);
        Close(device);
    }
    return true;
}

}  // namespace

bool PlayQueue(const std::vector<std::filesystem::path>& files, const media_testing::NoticeRecorder& notices) {
    return PlayQueueWaiting(files, notices, [&](std::size_t count) { return notices.WaitFor(count, 10000); });
}

bool PlayQueue(const std::vector<std::filesystem::path>& files, const media_testing::NoticeRecorder& notices,
               media_testing::PulledOutput& output) {
    return PlayQueueWaiting(files, notices, [&](std::size_t count) {
        return output.PullUntil([&] { return notices.notices().size() >= count; });
    });
}

}  // namespace media_test
