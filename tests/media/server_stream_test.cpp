// What the program's own stream on a PulseAudio server delivers to the sink:
// a server of the test's own with a null sink in the stream's format, so
// that the samples pass through untouched, and parec on its monitor, as the
// end-to-end checks record a sink. Queues are played as the play queue
// plays them, each file opened once the notice of the one before has come.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/media/mci_calls.h"
#include "tests/media/private_server.h"
#include "tests/media/wave_fixtures.h"

extern char** environ;

namespace media_test {
namespace {

// The sink takes the stream as it is: float, the files' rate, stereo. No
// rewinds, so that the monitor gives what the sink played; and a recorder
// of 5 ms, so that the null sink plays at its clock's pace, not ahead of it.
const char kSink[] = "module-null-sink sink_name=sink rate=44100 channels=2 format=float32le norewinds=1";

// parec on the sink's monitor, writing raw floats to a file until it goes.
class Recorder {
public:
    explicit Recorder(const std::filesystem::path& file) : file_(file) {
        std::vector<std::string> args = {"parec", "--device=sink.monitor", "--format=float32le", "--rate=44100",
                                         "--channels=2", "--latency-msec=5", "--raw"};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t out;
        posix_spawn_file_actions_init(&out);
        posix_spawn_file_actions_addopen(&out, STDOUT_FILENO, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&out, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, "parec", &out, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&out);
    }
    ~Recorder() { End(); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Waits until the recording has grown by frames (the sink's clock has
    // moved on that far); false if it does not within ten seconds.
    bool AwaitMore(std::size_t frames) const {
        const std::uintmax_t until = Bytes() + frames * 2 * sizeof(float);
        for (int tries = 0; tries < 2000; ++tries) {
            if (Bytes() >= until) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Ends the recorder and returns its samples.
    std::vector<float> Samples() {
        End();
        const std::string bytes = ReadBytes(file_);
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        return samples;
    }

private:
    std::uintmax_t Bytes() const {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(file_, error);
        return error ? 0 : size;
    }
    void End() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    std::filesystem::path file_;
    pid_t pid_ = -1;
};

bool HaveRecorder() { return std::system("command -v parec >/dev/null 2>&1") == 0; }

struct QueueRow {
    const char* name;
    std::vector<std::size_t> lengths;  // in frames, at 44.1 kHz, where one request of the stream is 1,024
};
void PrintTo(const QueueRow& row, std::ostream* out) { *out << row.name; }

class ServerStream : public testing::TestWithParam<QueueRow> {};

// Every sample of the files reaches the sink, one file straight after the
// other, and nothing else: no silence between them, none of their sound
// after the last.
TEST_P(ServerStream, CarriesAQueueWholeWithNothingBetweenItsFiles) {
    if (!HavePulseServer() || !HaveRecorder()) GTEST_SKIP() << "no pulseaudio, pactl or parec";
    ServerDirectory directory;
    unsetenv("SDL_AUDIODRIVER");
    PulseServer server(directory, {kSink});
    ASSERT_TRUE(server.Up()) << "the test's PulseAudio server did not come up";
    Scratch scratch;
    const NoiseQueue queue = WriteNoiseQueue(scratch, GetParam().lengths);
    Recorder recorder(scratch.Path("sink.raw"));
    ASSERT_TRUE(recorder.AwaitMore(2205)) << "the recorder never ran";

    media_testing::NoticeRecorder notices;
    EXPECT_TRUE(PlayQueue(queue.files, notices)) << "every file's notice came";
    EXPECT_TRUE(media_testing::WaitUntilOutputIdle(10000));
    // A fifth of a second more: the last file's end has left the sink.
    EXPECT_TRUE(recorder.AwaitMore(8820));
    media_testing::CloseOutput();
    const std::vector<float> heard = recorder.Samples();

    auto first = std::find_if(heard.begin(), heard.end(), [](float s) { return s != 0.0f; });
    ASSERT_NE(first, heard.end()) << "nothing was heard";
    first -= (first - heard.begin()) % 2;
    ASSERT_GE(heard.end() - first, static_cast<std::ptrdiff_t>(queue.samples.size())) << "the recording ends early";
    const auto mismatch = std::mismatch(queue.samples.begin(), queue.samples.end(), first);
    EXPECT_EQ(mismatch.first, queue.samples.end())
        << "the files' samples differ from frame " << (mismatch.first - queue.samples.begin()) / 2 << " on";
    EXPECT_TRUE(std::all_of(first + static_cast<std::ptrdiff_t>(queue.samples.size()), heard.end(),
                            [](float s) { return s == 0.0f; }))
        << "nothing after the last file's last frame";
}

const QueueRow kQueues[] = {
    {"LongFiles", {30000, 20000}},
    // The first file ends before the stream has played a request; the next
    // comes a few milliseconds after its notice, which comes at once.
    {"AFirstFileShorterThanARequest", {1000, 20000}},
    {"AFirstFileShorterThanTwoRequests", {2000, 20000}},
    {"ShortFilesOnly", {1000, 1023, 1, 1500}},
    {"AShortFileAfterALongOne", {20000, 1000, 20000}},
};

INSTANTIATE_TEST_SUITE_P(Queues, ServerStream, testing::ValuesIn(kQueues),
                         [](const testing::TestParamInfo<QueueRow>& info) { return info.param.name; });

// Stops this process (every thread of the layer) for stop_ms after
// delay_ms, from a child of its own, as a shell's Ctrl+Z and fg do.
pid_t HoldFromTheProcessor(int delay_ms, int stop_ms) {
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        const timespec delay{delay_ms / 1000, (delay_ms % 1000) * 1000000L};
        const timespec stop{stop_ms / 1000, (stop_ms % 1000) * 1000000L};
        nanosleep(&delay, nullptr);
        kill(parent, SIGSTOP);
        nanosleep(&stop, nullptr);
        kill(parent, SIGCONT);
        _exit(0);
    }
    return child;
}

// Held from the processor for longer than the server holds of the stream,
// in the first of two files: the server runs dry and the sound breaks off
// there, once. The second file, decoded once the program runs again, plays
// whole with no break in it. (Between the two a break may come: everything
// of the program wakes at once, and the window may take longer than the
// rest of the first file to queue the second.)
TEST(ServerStreamHeld, PlaysOnWithoutBreaksOnceTheProgramRunsAgain) {
    if (!HavePulseServer() || !HaveRecorder()) GTEST_SKIP() << "no pulseaudio, pactl or parec";
    ServerDirectory directory;
    unsetenv("SDL_AUDIODRIVER");
    PulseServer server(directory, {kSink});
    ASSERT_TRUE(server.Up()) << "the test's PulseAudio server did not come up";
    Scratch scratch;
    // 680 ms, then 900 ms: the first ends once the program runs again, so
    // that the second is decoded from then on.
    const NoiseQueue queue = WriteNoiseQueue(scratch, {30000, 40000});
    Recorder recorder(scratch.Path("sink.raw"));
    ASSERT_TRUE(recorder.AwaitMore(2205)) << "the recorder never ran";

    media_testing::NoticeRecorder notices;
    const pid_t holder = HoldFromTheProcessor(250, 1000);
    ASSERT_GT(holder, 0);
    EXPECT_TRUE(PlayQueue(queue.files, notices)) << "every file's notice came";
    EXPECT_TRUE(media_testing::WaitUntilOutputIdle(10000));
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(recorder.AwaitMore(8820));
    media_testing::CloseOutput();
    const std::vector<float> heard = recorder.Samples();

    // The noise is never exactly zero: a silent frame inside the sound is a break.
    std::vector<float> sound;
    std::string breaks;  // where each break comes in the files' frames, and how long it is
    std::size_t in_first = 0;
    std::size_t in_second = 0;
    const std::size_t second = 30000;
    std::size_t silent_frames = 0;
    for (std::size_t sample = 0; sample + 1 < heard.size(); sample += 2) {
        if (heard[sample] == 0.0f && heard[sample + 1] == 0.0f) {
            ++silent_frames;
            continue;
        }
        if (silent_frames > 0 && !sound.empty()) {
            const std::size_t at = sound.size() / 2;
            in_first += at < second ? 1 : 0;
            in_second += at > second ? 1 : 0;
            breaks += " " + std::to_string(at) + "+" + std::to_string(silent_frames);
        }
        silent_frames = 0;
        sound.insert(sound.end(), {heard[sample], heard[sample + 1]});
    }
    EXPECT_TRUE(sound == queue.samples) << "every frame of both files heard once, in order";
    // None, should the stop have come before the first file began.
    EXPECT_LE(in_first, 1u) << "the first file breaks off only while the program is stopped; breaks (at frame+length):"
                            << breaks;
    EXPECT_EQ(in_second, 0u) << "the second file plays whole; breaks (at frame+length):" << breaks;
}

// The server ends (a crash, a restart of the desktop's sound) while a file
// plays: the play still comes to its end, at the pace it would have been
// heard, and its notice comes, so that the queue goes on; the next file's
// open then finds no server and fails.
TEST(ServerStreamGone, APlayWhoseServerEndsStillComesToItsEnd) {
    if (!HavePulseServer()) GTEST_SKIP() << "no pulseaudio or pactl";
    ServerDirectory directory;
    unsetenv("SDL_AUDIODRIVER");
    PulseServer server(directory, {kSink});
    ASSERT_TRUE(server.Up()) << "the test's PulseAudio server did not come up";
    Scratch scratch;
    const NoiseQueue queue = WriteNoiseQueue(scratch, {88200, 44100});  // two seconds, then one
    media_testing::NoticeRecorder notices;
    const MCIDEVICEID device = Open(queue.files[0]);
    ASSERT_NE(device, 0u);
    ASSERT_EQ(SetSamples(device), 0u);
    ASSERT_EQ(PlayNotify(device), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    server.Kill();
    EXPECT_TRUE(notices.WaitFor(1, 10000)) << "the play never ended";
    Stop(device);
    Close(device);
    MCIERROR error = 0;
    const MCIDEVICEID next = Open(queue.files[1], &error);
    EXPECT_EQ(next, 0u) << "opened with no server";
    EXPECT_NE(error, 0u);
    if (next != 0) Close(next);
}

}  // namespace
}  // namespace media_test
