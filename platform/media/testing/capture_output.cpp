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
    held_ = 0;
    heard_ = 0;
    ++opens_;
    return OpenedOutput{format_, buffer_frames_, holds_frames_ > 0};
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
    if (holds_frames_ > 0) {
        const std::size_t before = samples_.size();
        TopUpLocked();
        const std::size_t heard = HearLocked(max_frames);
        return heard + (samples_.size() - before);
    }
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
        if (holds_frames_ > 0) {
            TopUpLocked();
            HearLocked(n);
            done += n;
            continue;
        }
        const std::size_t at = samples_.size();
        samples_.resize(at + n * channels);
        source_->Fill(samples_.data() + at, n, 0);
        // A lost output plays to nobody.
        if (lost_) samples_.resize(at);
        done += n;
    }
}

// Fills the room the output has, keeping only the sound.
void CaptureOutput::TopUpLocked() {
    const std::size_t channels = static_cast<std::size_t>(format_.channels);
    while (held_ < holds_frames_) {
        const std::size_t room = holds_frames_ - held_;
        const std::size_t at = samples_.size();
        samples_.resize(at + room * channels);
        const std::size_t sound = source_->Fill(samples_.data() + at, room, held_);
        samples_.resize(lost_ ? at : at + sound * channels);
        if (!lost_) held_ += sound;
        if (sound < room || lost_) return;
    }
}

std::size_t CaptureOutput::HearLocked(std::size_t frames) {
    const std::size_t heard = std::min(frames, held_);
    held_ -= heard;
    heard_ += heard;
    return heard;
}

void CaptureOutput::Start() { Kick(); }

void CaptureOutput::Kick() {
    std::lock_guard lock(mutex_);
    if (source_ && holds_frames_ > 0) TopUpLocked();
}

// What was held was never heard: it leaves the record.
void CaptureOutput::Flush() {
    std::lock_guard lock(mutex_);
    samples_.resize(samples_.size() - held_ * static_cast<std::size_t>(format_.channels));
    held_ = 0;
    ++flushes_;
}

std::size_t CaptureOutput::heard() const {
    std::lock_guard lock(mutex_);
    return heard_;
}

std::size_t CaptureOutput::held() const {
    std::lock_guard lock(mutex_);
    return held_;
}

int CaptureOutput::flushes() const {
    std::lock_guard lock(mutex_);
    return flushes_;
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
