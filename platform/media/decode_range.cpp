#include "platform/media/decode_range.h"

#include <algorithm>
#include <vector>

namespace media {

DecodeEnd DecodeRange(WaveFile& file, Converter& converter, std::uint64_t frames, const Converter::Take& take) {
    std::vector<float> block(decode_block_frames * static_cast<std::size_t>(file.channels()));
    std::uint64_t left = frames;
    while (left > 0) {
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(decode_block_frames, left));
        std::size_t got = file.Read(block.data(), want);
        left -= got;
        if (!converter.Process(block.data(), got, take)) return DecodeEnd::Stopped;
        if (got < want) return converter.Finish(take, false) ? DecodeEnd::ReadFailed : DecodeEnd::Stopped;
    }
    return converter.Finish(take, true) ? DecodeEnd::Complete : DecodeEnd::Stopped;
}

}  // namespace media
