// Writes the fuzzer's seed corpus into the folder given: one small valid
// file of every variant the media layer plays (containers, encodings,
// channel counts, rates), a few lawful oddities of the chunk layout, and
// lawful files with hostile values.
// Run by hand when the variants change; its output is kept in corpus/.
#include "tests/media/wave_fixtures.h"
#include "tests/robustness/wave_bytes.h"

#include <sndfile.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>

namespace {

struct Variant {
    const char* name;
    int format;
    int channels;
    int rate;
};

// 64 frames each: ADPCM files still hold one whole block.
constexpr std::size_t kFrames = 64;

constexpr Variant kVariants[] = {
    {"pcm8-stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 2, 22050},
    {"pcm16-mono", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100},
    {"pcm16-stereo-48k", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 48000},
    {"pcm24-stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 96000},
    {"pcm32-mono", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 1, 8000},
    {"float32-stereo", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 44100},
    {"float64-mono", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 1, 11025},
    {"mulaw-mono", SF_FORMAT_WAV | SF_FORMAT_ULAW, 1, 8000},
    {"alaw-stereo", SF_FORMAT_WAV | SF_FORMAT_ALAW, 2, 8000},
    {"ima-adpcm-mono", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 1, 8000},
    {"ima-adpcm-stereo", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 2, 22050},
    {"ms-adpcm-mono", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 1, 8000},
    {"ms-adpcm-stereo", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 2, 11025},
    {"extensible-pcm16-6ch", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 6, 48000},
    {"extensible-pcm24-stereo", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 2, 44100},
    {"extensible-float32-stereo", SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, 2, 48000},
    {"rf64-pcm16-stereo", SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 2, 44100},
    {"rf64-float32-mono", SF_FORMAT_RF64 | SF_FORMAT_FLOAT, 1, 32000},
    {"w64-pcm16-stereo", SF_FORMAT_W64 | SF_FORMAT_PCM_16, 2, 44100},
    {"w64-float64-mono", SF_FORMAT_W64 | SF_FORMAT_DOUBLE, 1, 44100},
    {"w64-ima-adpcm-mono", SF_FORMAT_W64 | SF_FORMAT_IMA_ADPCM, 1, 8000},
    {"w64-ms-adpcm-stereo", SF_FORMAT_W64 | SF_FORMAT_MS_ADPCM, 2, 8000},
};

void WriteOddities(const std::filesystem::path& folder) {
    using namespace wave_bytes;
    const auto sound = Samples16(32, 2, 5);
    const std::string fmt = Chunk("fmt ", PcmFormat(2, 44100, 16));
    const std::string data = Chunk("data", Bytes16(sound));
    const auto odd = Samples8(33, 1, 6);
    media_test::WriteBytes(folder / "chunks-list-junk-fact.wav",
                           Riff(Chunk("JUNK", std::string(12, '\0')) + fmt + Chunk("LIST", "INFO" + Chunk("ISFT", std::string("morv\0", 5))) +
                                Chunk("fact", U32(32)) + data + Chunk("id3 ", "tag")));
    media_test::WriteBytes(folder / "pcm8-odd-data-padded.wav",
                           Riff(Chunk("fmt ", PcmFormat(1, 44100, 8)) + Chunk("data", Bytes8(odd)) + Chunk("JUNK", "x")));
    media_test::WriteBytes(folder / "extensible-mask-zero.wav",
                           Riff(Chunk("fmt ", ExtensibleFormat(2, 44100, 16, 0, PcmGuid())) + data));
    media_test::WriteBytes(folder / "empty-data.wav", Riff(fmt + Chunk("data", "")));
}

// Lawful files with hostile values: rates whose every frame becomes tens of
// thousands at the output, samples that are not numbers or far past full
// scale, and channel masks that name positions by every rule of the mix.
void WriteHostileValues(const std::filesystem::path& folder) {
    using namespace wave_bytes;
    media_test::WriteBytes(folder / "pcm16-8ch-1hz.wav", PcmWave16(Samples16(64, 8, 7), 8, 1));
    media_test::WriteBytes(folder / "pcm16-mono-2hz.wav", PcmWave16(Samples16(64, 1, 8), 1, 2));
    // One whole block of the decoder at 1 Hz: converted at once it would be
    // 90 million frames, 700 MB, past the fuzzer's memory budget.
    media_test::WriteBytes(folder / "pcm16-mono-1hz-whole-block.wav", PcmWave16(Samples16(2048, 1, 12), 1, 1));
    std::vector<float> odd(64, 0.25f);
    odd[3] = std::numeric_limits<float>::quiet_NaN();
    odd[9] = std::numeric_limits<float>::infinity();
    odd[17] = -std::numeric_limits<float>::infinity();
    odd[30] = 1e30f;
    odd[41] = -1e30f;
    media_test::WriteBytes(folder / "float32-stereo-nonfinite.wav", FloatWave(odd, 2, 22050));
    const auto eight = Samples16(32, 8, 9);
    media_test::WriteBytes(folder / "extensible-pcm16-7.1.wav",
                           Riff(Chunk("fmt ", ExtensibleFormat(8, 48000, 16, 0x63F, PcmGuid())) + Chunk("data", Bytes16(eight))));
    const auto four = Samples16(32, 4, 10);
    media_test::WriteBytes(folder / "extensible-pcm16-4ch-mask-of-six.wav",
                           Riff(Chunk("fmt ", ExtensibleFormat(4, 44100, 16, 0x3F, PcmGuid())) + Chunk("data", Bytes16(four))));
    const auto six = Samples16(32, 6, 11);
    media_test::WriteBytes(folder / "extensible-pcm16-6ch-mask-of-two-and-tops.wav",
                           Riff(Chunk("fmt ", ExtensibleFormat(6, 32000, 16, 0x3 | 0x800 | 0x20000, PcmGuid())) +
                                Chunk("data", Bytes16(six))));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    std::uint32_t seed = 1;
    for (const Variant& v : kVariants) {
        media_test::WriteWave(folder / (std::string(v.name) + ".wav"), v.format,
                              media_test::Noise16(v.rate, v.channels, kFrames, seed++));
    }
    WriteOddities(folder);
    WriteHostileValues(folder);
    return 0;
}
