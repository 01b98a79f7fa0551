// An output a test pulls from: it has no thread of its own, the source's
// fill runs on the test's thread when the test pulls, and every frame pulled
// is kept. What it records depends on the order of events alone, never on
// how fast the machine ran.
#pragma once

#include "platform/media/output.h"

#include <mutex>
#include <vector>

namespace media {

class CaptureOutput final : public Output {
public:
    // sink_channels: the sink's own layout as the output reports it; 0 for a
    // sink that does not say, where the output opens with what is wanted.
    // holds_frames: 0 for an output that plays every fill whole, as SDL's
    // device does; otherwise one that plays only sound and holds up to this
    // many frames unheard, as a sound server's stream does.
    explicit CaptureOutput(int sink_channels, std::size_t buffer_frames, std::size_t holds_frames = 0)
        : sink_channels_(sink_channels), buffer_frames_(buffer_frames), holds_frames_(holds_frames) {}

    Result<OpenedOutput> Open(FrameFormat wanted, OutputSource& source) override;
    // An output that holds fills what it has room for at once, as a sound
    // server's stream asks for it when it starts.
    void Start() override;
    // On the kicking thread, for an output that holds: fills what it has room for.
    void Kick() override;
    void Flush() override;
    bool Lost() override;
    void Close() override;

    // Pulls what the source has ready, at most max_frames, a buffer at a time
    // as a device takes it; the frames pulled. An output that holds fills
    // what it has room for and plays at most max_frames of what it holds.
    std::size_t PullReady(std::size_t max_frames);
    // Pulls frames as a device that keeps its own time does: silence for
    // whatever is not ready. An output that holds plays that many frames of
    // time, filling before each buffer of them, and records no silence.
    void Pull(std::size_t frames);
    std::size_t buffer_frames() const { return buffer_frames_; }

    // Opens fail from now on as they do on a machine without sound output.
    void Refuse(bool refuse);
    // The output goes as an unplugged device does: it is still open and
    // pulled, and what it plays reaches nobody.
    void Lose();

    bool open() const;
    int opens() const;
    // The latest open's format, and what has been pulled since.
    FrameFormat format() const;
    std::vector<float> samples() const;
    // For an output that holds: the frames played since the open, the
    // frames held now, and how many flushes dropped what was held.
    std::size_t heard() const;
    std::size_t held() const;
    int flushes() const;

private:
    void PullLocked(std::size_t frames);
    void TopUpLocked();
    std::size_t HearLocked(std::size_t frames);

    const int sink_channels_;
    const std::size_t buffer_frames_;
    const std::size_t holds_frames_;
    mutable std::mutex mutex_;  // everything below; held while a fill runs
    OutputSource* source_ = nullptr;
    FrameFormat format_;
    std::vector<float> samples_;
    bool refuse_ = false;
    bool lost_ = false;
    int opens_ = 0;
    std::size_t held_ = 0;
    std::size_t heard_ = 0;
    int flushes_ = 0;
};

}  // namespace media
