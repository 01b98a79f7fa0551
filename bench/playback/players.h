// The two players the benchmark compares, each run in a child process of its
// own: the media layer, driven as the play device and the queue drive it, and
// the floor, a minimal SDL program that streams the same files through one
// device it keeps open.
#pragma once

#include <string>
#include <vector>

namespace playback_bench {

// Play pressed (before the open request) to the first frame taken by the
// output, in ms, the median of runs; warm: the output already running. Run i
// presses Play PressDelayMs(i) after the previous run, the same for both
// players, so that the presses spread over the output's cycle.
int PressDelayMs(int run);
double LayerStartMs(const std::string& file, bool warm, int runs);
double FloorStartMs(const std::string& file, bool warm, int runs);

// Plays the files one after another to their end.
void LayerPlayQueue(const std::vector<std::string>& files);
void FloorPlayQueue(const std::vector<std::string>& files);

}  // namespace playback_bench
