#include "platform/media/media_system.h"

namespace media {

namespace {

// Device ids are 16 bits wide for their callers; 0 means none and 0xFFFF all.
constexpr MCIDEVICEID max_device_id = 0xFFFE;

}  // namespace

MediaSystem& MediaSystem::Instance() {
    static MediaSystem system{OutputSettings{}, MakeSystemOutput()};
    return system;
}

MediaSystem::MediaSystem(OutputSettings settings, std::unique_ptr<Output> output)
    : output_(settings, std::move(output)) {}

MediaSystem::~MediaSystem() {
    sink_.store(&DroppingNoticeSink());
    std::lock_guard lock(devices_mutex_);
    devices_.clear();
}

Result<MCIDEVICEID> MediaSystem::Add(std::unique_ptr<WaveFile> file) {
    std::lock_guard lock(devices_mutex_);
    // Ids are not reused at once, so a late notice never names a device opened since.
    for (MCIDEVICEID tried = 0; tried < max_device_id; ++tried) {
        last_id_ = last_id_ % max_device_id + 1;
        if (devices_.count(last_id_)) continue;
        devices_.emplace(last_id_, std::make_unique<Device>(last_id_, std::move(file), output_, sink_));
        return last_id_;
    }
    return Error{ErrorKind::OutOfMemory};
}

Device* MediaSystem::Find(MCIDEVICEID id) {
    std::lock_guard lock(devices_mutex_);
    auto found = devices_.find(id);
    return found == devices_.end() ? nullptr : found->second.get();
}

void MediaSystem::Remove(MCIDEVICEID id) {
    std::unique_ptr<Device> device;
    {
        std::lock_guard lock(devices_mutex_);
        auto found = devices_.find(id);
        if (found == devices_.end()) return;
        device = std::move(found->second);
        devices_.erase(found);
    }
}

void MediaSystem::RemoveAll() {
    std::map<MCIDEVICEID, std::unique_ptr<Device>> devices;
    {
        std::lock_guard lock(devices_mutex_);
        devices.swap(devices_);
    }
}

int MediaSystem::DeviceCount() {
    std::lock_guard lock(devices_mutex_);
    return static_cast<int>(devices_.size());
}

}  // namespace media
