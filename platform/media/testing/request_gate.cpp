#include "platform/media/testing/request_gate.h"

#include "platform/media/testing.h"

#include <array>
#include <atomic>
#include <mutex>
#include <optional>

namespace media_testing {

namespace {

constexpr std::size_t request_kinds = 5;

std::array<std::atomic<int>, request_kinds>& Failures() {
    static std::array<std::atomic<int>, request_kinds> failures{};
    return failures;
}

std::optional<Request> KindOf(UINT command, DWORD_PTR flags) {
    switch (command) {
    case MCI_OPEN: return Request::Open;
    case MCI_SET: return (flags & MCI_SET_TIME_FORMAT) ? std::optional(Request::TimeFormat) : std::nullopt;
    case MCI_PLAY: return Request::Play;
    case MCI_STOP: return Request::Stop;
    case MCI_CLOSE: return Request::Close;
    default: return std::nullopt;
    }
}

bool TakeFailure(UINT command, DWORD_PTR flags) {
    const std::optional<Request> kind = KindOf(command, flags);
    if (!kind) return false;
    std::atomic<int>& pending = Failures()[static_cast<std::size_t>(*kind)];
    for (int count = pending.load(); count > 0;) {
        if (pending.compare_exchange_weak(count, count - 1)) return true;
    }
    return false;
}

std::string Text(const char* text) { return text ? std::string(text) : std::string("(null)"); }

SentRequest Read(MCIDEVICEID device, UINT command, DWORD_PTR flags, DWORD_PTR block) {
    SentRequest sent;
    sent.device = device;
    sent.command = command;
    sent.flags = flags;
    sent.block = reinterpret_cast<const void*>(block);
    if (block == 0) return sent;
    switch (command) {
    case MCI_OPEN: {
        const auto* open = reinterpret_cast<const MCI_OPEN_PARMS*>(block);
        sent.callback = open->dwCallback;
        sent.open_device = open->wDeviceID;
        sent.device_type = Text(open->lpstrDeviceType);
        sent.element = Text(open->lpstrElementName);
        sent.alias = Text(open->lpstrAlias);
        break;
    }
    case MCI_SET: {
        const auto* set = reinterpret_cast<const MCI_SET_PARMS*>(block);
        sent.callback = set->dwCallback;
        sent.time_format = set->dwTimeFormat;
        break;
    }
    case MCI_PLAY: {
        const auto* play = reinterpret_cast<const MCI_PLAY_PARMS*>(block);
        sent.callback = play->dwCallback;
        sent.from = play->dwFrom;
        sent.to = play->dwTo;
        break;
    }
    default: sent.callback = reinterpret_cast<const MCI_GENERIC_PARMS*>(block)->dwCallback;
    }
    return sent;
}

struct Recording {
    std::mutex mutex;
    bool on = false;
    std::vector<SentRequest> requests;
};

Recording& Recorded() {
    static Recording recording;
    return recording;
}

}  // namespace

void FailNext(Request request, int count) { Failures()[static_cast<std::size_t>(request)].fetch_add(count); }

void ClearFailures() {
    for (auto& pending : Failures()) pending.store(0);
}

RequestRecorder::RequestRecorder() {
    std::lock_guard lock(Recorded().mutex);
    Recorded().on = true;
    Recorded().requests.clear();
}

RequestRecorder::~RequestRecorder() {
    std::lock_guard lock(Recorded().mutex);
    Recorded().on = false;
}

std::vector<SentRequest> RequestRecorder::requests() const {
    std::lock_guard lock(Recorded().mutex);
    return Recorded().requests;
}

MCIERROR PassRequest(MCIDEVICEID device, UINT command, DWORD_PTR flags, DWORD_PTR block, MediaCommandFunction send) {
    SentRequest sent = Read(device, command, flags, block);
    sent.result = TakeFailure(command, flags) ? MCIERR_INJECTED_FAILURE : send(device, command, flags, block);
    if (command == MCI_OPEN && sent.result == 0) sent.opened = reinterpret_cast<const MCI_OPEN_PARMS*>(block)->wDeviceID;
    std::lock_guard lock(Recorded().mutex);
    if (Recorded().on) Recorded().requests.push_back(sent);
    return sent.result;
}

}  // namespace media_testing
