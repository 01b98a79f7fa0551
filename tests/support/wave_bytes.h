// A small valid wave file for tests: mono 16-bit PCM of a quiet square wave.
#pragma once

#include <string>

namespace probe {

std::string WaveBytes(double seconds, unsigned rate = 8000);

}  // namespace probe
