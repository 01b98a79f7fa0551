#include "platform/media/testing/capture_output.h"

#include <algorithm>

namespace media {

Result<OpenedOutput> CaptureOutput::Open(FrameFormat wanted, OutputSource& source) {
    std::lock_guard lock(mutex_);
    if (refuse_) return Error{ErrorKind::NoOutput};
    source_ = &source;
    format_ = FrameFormat{wanted.rate, sink_channels_ > 0 ? sink_channels_ : wanted.channels};
    samples_.clear();
    lost_ = false;
    ++opens_;
    return OpenedOutput{format_, buffer_frames_};
}

bool CaptureOutput::Lost() {
    std::lock_guard lock(mutex_);
    return lost_;
}

void CaptureOutput::Close() {
    std::lock_guard lock(mutex_);
    source_ = nullptr;
}

std::size_t CaptureOutput::PullReady(std::size_t max_frames) {
    std::lock_guard lock(mutex_);
    if (!source_) return 0;
    const std::size_t frames = std::min(max_frames, source_->Ready());
    PullLocked(frames);
    return frames;
}

void CaptureOutput::Pull(std::size_t frames) {
    std::lock_guard lock(mutex_);
    if (source_) PullLocked(frames);
}

void CaptureOutput::PullLocked(std::size_t frames) {
    const std::size_t channels = static_cast<std::size_t>(format_.channels);
    for (std::size_t done = 0; done < frames;) {
        const std::size_t n = std::min(buffer_frames_, frames - done);
        const std::size_t at = samples_.size();
        samples_.resize(at + n * channels);
        source_->Fill(samples_.data() + at, n);
        // A lost output plays to nobody.
        if (lost_) samples_.resize(at);
        done += n;
    }
}

void CaptureOutput::Refuse(bool refuse) {
    std::lock_guard lock(mutex_);
    refuse_ = refuse;
}

void CaptureOutput::Lose() {
    std::lock_guard lock(mutex_);
    lost_ = true;
}

bool CaptureOutput::open() const {
    std::lock_guard lock(mutex_);
    return source_ != nullptr;
}

int CaptureOutput::opens() const {
    std::lock_guard lock(mutex_);
    return opens_;
}

FrameFormat CaptureOutput::format() const {
    std::lock_guard lock(mutex_);
    return format_;
}

std::vector<float> CaptureOutput::samples() const {
    std::lock_guard lock(mutex_);
    return samples_;
}

}  // namespace media
