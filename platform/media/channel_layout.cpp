#include "platform/media/channel_layout.h"

#include <algorithm>
#include <cmath>

namespace media {

namespace {

using enum Speaker;

constexpr int mask_bits = static_cast<int>(TopBackRight) + 1;
// -3 dB, the level at which ITU-R BS.775 folds centre and surround channels into the sides.
constexpr float minus_3db = 0.70710678f;
// Every fold leads from a position to one nearer the front; this bounds the chain all the same.
constexpr int max_fold_depth = 4;

const Layout usual_layouts[] = {
    {},
    {Mono},
    {FrontLeft, FrontRight},
    {FrontLeft, FrontRight, FrontCentre},
    {FrontLeft, FrontRight, BackLeft, BackRight},
    {FrontLeft, FrontRight, FrontCentre, BackLeft, BackRight},
    {FrontLeft, FrontRight, FrontCentre, LowFrequency, BackLeft, BackRight},
    {FrontLeft, FrontRight, FrontCentre, LowFrequency, BackCentre, SideLeft, SideRight},
    {FrontLeft, FrontRight, FrontCentre, LowFrequency, BackLeft, BackRight, SideLeft, SideRight},
};

const Layout output_layouts[] = {
    {},
    {Mono},
    {FrontLeft, FrontRight},
    {FrontLeft, FrontRight, LowFrequency},
    {FrontLeft, FrontRight, BackLeft, BackRight},
    {FrontLeft, FrontRight, LowFrequency, BackLeft, BackRight},
    {FrontLeft, FrontRight, FrontCentre, LowFrequency, SideLeft, SideRight},
    {FrontLeft, FrontRight, FrontCentre, LowFrequency, BackCentre, SideLeft, SideRight},
    {FrontLeft, FrontRight, FrontCentre, LowFrequency, BackLeft, BackRight, SideLeft, SideRight},
};
constexpr int known_counts = static_cast<int>(std::size(usual_layouts)) - 1;

bool Has(const Layout& layout, Speaker s) { return std::find(layout.begin(), layout.end(), s) != layout.end(); }

// A position padded to count with None past the known layouts.
Layout Known(const Layout* table, int channels) {
    if (channels <= 0) return {};
    Layout layout = table[std::min(channels, known_counts)];
    layout.resize(static_cast<std::size_t>(channels), None);
    return layout;
}

struct Fold {
    Speaker to;
    float gain;
};

// Where a position the output lacks goes instead.
std::vector<Fold> FoldsOf(Speaker s, const Layout& out) {
    auto pair = [](Speaker l, Speaker r, float g) { return std::vector<Fold>{{l, g}, {r, g}}; };
    switch (s) {
    case Mono: return pair(FrontLeft, FrontRight, 1.0f);
    case FrontLeft:
    case FrontRight: return {{Mono, 1.0f}};
    case FrontCentre:
        if (Has(out, Mono)) return {{Mono, 1.0f}};
        return pair(FrontLeft, FrontRight, minus_3db);
    case LowFrequency: return {};
    case BackLeft: return {Has(out, SideLeft) ? Fold{SideLeft, 1.0f} : Fold{FrontLeft, minus_3db}};
    case BackRight: return {Has(out, SideRight) ? Fold{SideRight, 1.0f} : Fold{FrontRight, minus_3db}};
    case SideLeft: return {Has(out, BackLeft) ? Fold{BackLeft, 1.0f} : Fold{FrontLeft, minus_3db}};
    case SideRight: return {Has(out, BackRight) ? Fold{BackRight, 1.0f} : Fold{FrontRight, minus_3db}};
    case BackCentre:
        if (Has(out, BackLeft) && Has(out, BackRight)) return pair(BackLeft, BackRight, minus_3db);
        if (Has(out, SideLeft) && Has(out, SideRight)) return pair(SideLeft, SideRight, minus_3db);
        return pair(FrontLeft, FrontRight, minus_3db);
    case FrontLeftOfCentre: return {{FrontLeft, 1.0f}};
    case FrontRightOfCentre: return {{FrontRight, 1.0f}};
    // The height channels fold onto the positions beneath them.
    case TopCentre:
    case TopFrontCentre: return {{FrontCentre, 1.0f}};
    case TopFrontLeft: return {{FrontLeft, 1.0f}};
    case TopFrontRight: return {{FrontRight, 1.0f}};
    case TopBackLeft: return {{BackLeft, 1.0f}};
    case TopBackCentre: return {{BackCentre, 1.0f}};
    case TopBackRight: return {{BackRight, 1.0f}};
    case None: return {};
    }
    return {};
}

// Adds what input channel i at position s gives each output channel.
void Route(Speaker s, float gain, std::size_t i, const Layout& in, const Layout& out, std::vector<float>& matrix,
           int depth) {
    auto at = std::find(out.begin(), out.end(), s);
    if (at != out.end() && s != None) {
        matrix[static_cast<std::size_t>(at - out.begin()) * in.size() + i] += gain;
        return;
    }
    if (depth == max_fold_depth) return;
    for (const Fold& fold : FoldsOf(s, out)) Route(fold.to, gain * fold.gain, i, in, out, matrix, depth + 1);
}

}  // namespace

Layout FileLayout(int channels, std::uint32_t mask) {
    if (channels == 1) return {Mono};
    Layout layout;
    for (int bit = 0; bit < mask_bits && static_cast<int>(layout.size()) < channels; ++bit) {
        if (mask & (std::uint32_t{1} << bit)) layout.push_back(static_cast<Speaker>(bit));
    }
    for (Speaker s : Known(usual_layouts, channels)) {
        if (static_cast<int>(layout.size()) == channels) break;
        if (s == None || !Has(layout, s)) layout.push_back(s);
    }
    return layout;
}

Layout OutputLayout(int channels) { return Known(output_layouts, channels); }

std::vector<float> MixMatrix(const Layout& in, const Layout& out) {
    std::vector<float> matrix(in.size() * out.size(), 0.0f);
    for (std::size_t i = 0; i < in.size(); ++i) Route(in[i], 1.0f, i, in, out, matrix, 0);
    // The loudest an output channel can be is the sum of its gains' sizes.
    float loudest = 0.0f;
    for (std::size_t o = 0; o < out.size(); ++o) {
        float sum = 0.0f;
        for (std::size_t i = 0; i < in.size(); ++i) sum += std::fabs(matrix[o * in.size() + i]);
        loudest = std::max(loudest, sum);
    }
    if (loudest > 1.0f) {
        for (float& gain : matrix) gain /= loudest;
    }
    return matrix;
}

}  // namespace media
