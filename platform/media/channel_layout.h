// Which loudspeaker each channel of a file and of the output feeds, and the
// matrix that carries a file's channels to the output's by position.
//
// A file's channels take their positions from its channel mask (the bits of
// WAVE_FORMAT_EXTENSIBLE, lowest first) or, without one, from the usual
// layout for their count. The output's channels are in the order the sound
// output carries them for its count.
//
// The mix: a channel the output has goes there unchanged; a centre channel
// the output lacks goes into left and right at -3 dB, a surround channel
// into its side at -3 dB; the low-frequency channel goes only to an output
// low-frequency channel and is otherwise left out; a mono file goes equally,
// at full level, to both sides. The whole matrix is then scaled down, if it
// must be, so that no output channel can exceed full scale.
#pragma once

#include <cstdint>
#include <vector>

namespace media {

// The WAVE_FORMAT_EXTENSIBLE mask bits by their bit number, then the two
// positions that have no bit.
enum class Speaker : std::uint8_t {
    FrontLeft, FrontRight, FrontCentre, LowFrequency, BackLeft, BackRight,
    FrontLeftOfCentre, FrontRightOfCentre, BackCentre, SideLeft, SideRight,
    TopCentre, TopFrontLeft, TopFrontCentre, TopFrontRight, TopBackLeft, TopBackCentre, TopBackRight,
    Mono,  // a one-channel file, or a one-channel output
    None,  // an output channel past the known layouts: left silent
};

using Layout = std::vector<Speaker>;

// The positions of a file's channels. mask 0: the usual layout for the count
// (1 mono, 2 stereo, 3 stereo and centre, 4 quad, 5 5.0, 6 5.1, 7 6.1, 8 7.1).
// A mask naming fewer positions than there are channels places the rest at
// the usual layout's positions that are still free; one naming more is read
// only as far as there are channels. A one-channel file is mono whatever its mask.
Layout FileLayout(int channels, std::uint32_t mask);
// The output's channel order for its count: 1 mono, 2 FL FR, 3 FL FR LFE,
// 4 FL FR BL BR, 5 FL FR LFE BL BR, 6 FL FR FC LFE SL SR,
// 7 FL FR FC LFE BC SL SR, 8 FL FR FC LFE BL BR SL SR.
Layout OutputLayout(int channels);

// Gains, row by output channel: matrix[o * in.size() + i] is what input
// channel i gives output channel o.
std::vector<float> MixMatrix(const Layout& in, const Layout& out);

}  // namespace media
