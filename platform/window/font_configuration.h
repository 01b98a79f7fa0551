// The desktop's font configuration, read on a thread of its own while the
// window system starts. Inside the window system only.
#pragma once

#include <thread>

namespace window_system {

// Reading the configuration (fontconfig's FcInit: some fifty XML files) is
// the longest single step of start-up, and nothing before the first font
// lookup needs it. The reader starts when made and is joined by Wait() or
// by the destructor, so it never outlives the caller's step. fontconfig
// guards its own initialisation: a lookup that came early would only read
// the configuration a second time.
class FontConfigurationReader {
public:
    FontConfigurationReader();
    ~FontConfigurationReader() { Wait(); }
    FontConfigurationReader(const FontConfigurationReader&) = delete;
    FontConfigurationReader& operator=(const FontConfigurationReader&) = delete;

    // Returns once the configuration is read (at once if it already is, or
    // if no thread could be started: the first lookup then reads it).
    void Wait();

private:
    std::thread reader_;
};

}  // namespace window_system
