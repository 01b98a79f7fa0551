// Files that cannot play fail at the open, each with its own code, and leave
// no device behind; so does a machine without sound output. Requests the
// device does not take say so.
#include "tests/media/mci_calls.h"
#include "tests/media/wave_fixtures.h"

#include <sndfile.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

namespace media_test {
namespace {

std::string GoodWave(const Scratch& scratch) {
    WriteWave(scratch.Path("good.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, Noise16(44100, 2, 441, 1));
    return ReadBytes(scratch.Path("good.wav"));
}

void PutU16(std::string& bytes, std::size_t at, unsigned value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

struct OpenCase {
    const char* name;
    // Makes the file "x.wav" (or leaves it missing).
    std::function<void(const Scratch&)> make;
    MCIERROR expected;
};
void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

class OpenFailures : public testing::TestWithParam<OpenCase> {};

TEST_P(OpenFailures, FailWithTheirOwnCode) {
    const OpenCase& c = GetParam();
    Scratch scratch;
    c.make(scratch);
    MCIERROR error = 0;
    EXPECT_EQ(Open(scratch.Path("x.wav"), &error), 0u);
    EXPECT_EQ(error, c.expected);
    EXPECT_EQ(media_testing::OpenDeviceCount(), 0);
}

// In a canonical 44-byte header: the channel count at 22, the data size at 40.
const OpenCase kOpenCases[] = {
    {"Missing", [](const Scratch&) {}, MCIERR_FILE_NOT_FOUND},
    {"Empty", [](const Scratch& s) { WriteBytes(s.Path("x.wav"), ""); }, MCIERR_INVALID_FILE},
    {"Text", [](const Scratch& s) { WriteBytes(s.Path("x.wav"), "not a sound at all, only words\n"); }, MCIERR_INVALID_FILE},
    {"RiffOfAnotherKind", [](const Scratch& s) {
         std::string bytes = GoodWave(s);
         bytes.replace(8, 4, "AVI ");
         WriteBytes(s.Path("x.wav"), bytes);
     }, MCIERR_INVALID_FILE},
    {"CutInTheHeader", [](const Scratch& s) { WriteBytes(s.Path("x.wav"), GoodWave(s).substr(0, 30)); }, MCIERR_MALFORMED_FILE},
    {"CutBeforeTheFormType", [](const Scratch& s) { WriteBytes(s.Path("x.wav"), GoodWave(s).substr(0, 6)); }, MCIERR_MALFORMED_FILE},
    {"NoChannels", [](const Scratch& s) {
         std::string bytes = GoodWave(s);
         PutU16(bytes, 22, 0);
         WriteBytes(s.Path("x.wav"), bytes);
     }, MCIERR_MALFORMED_FILE},
    {"BlockAlignAtOdds", [](const Scratch& s) {
         std::string bytes = GoodWave(s);
         PutU16(bytes, 32, 3);
         WriteBytes(s.Path("x.wav"), bytes);
     }, MCIERR_MALFORMED_FILE},
    {"NoDataChunk", [](const Scratch& s) { WriteBytes(s.Path("x.wav"), GoodWave(s).substr(0, 36)); }, MCIERR_MALFORMED_FILE},
    {"UnplayedEncoding", [](const Scratch& s) {
         WriteWave(s.Path("x.wav"), SF_FORMAT_WAV | SF_FORMAT_GSM610, Noise16(8000, 1, 1600, 1));
     }, MCIERR_WAVE_OUTPUTSUNSUITABLE},
    {"Directory", [](const Scratch& s) { std::filesystem::create_directory(s.Path("x.wav")); }, MCIERR_FILE_READ},
};

INSTANTIATE_TEST_SUITE_P(Files, OpenFailures, testing::ValuesIn(kOpenCases),
                         [](const testing::TestParamInfo<OpenCase>& info) { return info.param.name; });

TEST(OpenFailures, WithoutSoundOutputTheOpenFails) {
    Scratch scratch;
    GoodWave(scratch);
    media_testing::PulledOutput output;
    output.Refuse(true);
    MCIERROR error = 0;
    EXPECT_EQ(Open(scratch.Path("good.wav"), &error), 0u);
    EXPECT_EQ(error, MCIERR_HARDWARE);
    EXPECT_EQ(media_testing::OpenDeviceCount(), 0);
    EXPECT_FALSE(media_testing::OutputIsOpen());
    // Once there is an output again, the same file opens.
    output.Refuse(false);
    MCIDEVICEID device = Open(scratch.Path("good.wav"));
    EXPECT_NE(device, 0u);
    Close(device);
}

// SDL's output says so in both ways a machine can lack sound.
TEST(OpenFailures, WithoutSdlSoundOutputTheOpenFails) {
    Scratch scratch;
    GoodWave(scratch);
    const std::pair<const char*, const char*> machines[] = {
        {"disk", "/nonexistent/directory/output.raw"},  // the driver is there, its device cannot open
        {"none-such", ""},                              // no driver at all
    };
    for (const auto& [driver, file] : machines) {
        SCOPED_TRACE(driver);
        SdlDriver sdl(driver, file);
        MCIERROR error = 0;
        EXPECT_EQ(Open(scratch.Path("good.wav"), &error), 0u);
        EXPECT_EQ(error, MCIERR_HARDWARE);
        EXPECT_EQ(media_testing::OpenDeviceCount(), 0);
        EXPECT_FALSE(media_testing::OutputIsOpen());
    }
}

TEST(OpenFailures, WithoutATypeOnlyWaveNamesAreTaken) {
    Scratch scratch;
    WriteWave(scratch.Path("sound.snd"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, Noise16(44100, 2, 441, 1));
    MCIERROR error = 0;
    EXPECT_EQ(Open(scratch.Path("sound.snd"), &error), 0u);
    EXPECT_EQ(error, MCIERR_EXTENSION_NOT_FOUND);

    std::string name = scratch.Path("sound.snd").string();
    MCI_OPEN_PARMS open{0, 0, "waveaudio", name.c_str(), nullptr};
    const DWORD typed = MCI_OPEN_ELEMENT | MCI_OPEN_TYPE | MCI_WAIT;
    ASSERT_EQ(mciSendCommandA(0, MCI_OPEN, typed, reinterpret_cast<DWORD_PTR>(&open)), 0u);
    EXPECT_EQ(Close(open.wDeviceID), 0u);
    open.lpstrDeviceType = "cdaudio";
    EXPECT_EQ(mciSendCommandA(0, MCI_OPEN, typed, reinterpret_cast<DWORD_PTR>(&open)), MCIERR_INVALID_DEVICE_NAME);
}

TEST(OpenFailures, TheNameReachesTheFileSystemByteForByte) {
    Scratch scratch;
    const std::string name = "\x83\x65\x83\x58\x83\x67 \xff.WAV";  // Shift_JIS bytes, not UTF-8
    WriteWave(scratch.Path(name), SF_FORMAT_WAV | SF_FORMAT_PCM_16, Noise16(44100, 2, 441, 1));
    MCIDEVICEID device = Open(scratch.Path(name));
    EXPECT_NE(device, 0u);
    Close(device);
}

// What is not a regular file fails without being opened at all, so that the
// open has none of the effects opening some of them has: a pipe's waiting
// writer would be let go (inotify reports every open of the pipe; taking its
// name without opening it reports none).
TEST(OpenFailures, WhatIsNotARegularFileIsNotOpened) {
    Scratch scratch;
    const std::filesystem::path pipe = scratch.Path("pipe.wav");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    std::filesystem::create_symlink(pipe, scratch.Path("link.wav"));
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, pipe.c_str(), IN_OPEN), 0);
    for (const char* name : {"pipe.wav", "link.wav"}) {
        SCOPED_TRACE(name);
        MCIERROR error = 0;
        EXPECT_EQ(Open(scratch.Path(name), &error), 0u);
        EXPECT_EQ(error, MCIERR_FILE_READ);
        char events[256];
        EXPECT_EQ(read(watch, events, sizeof events), -1) << "the pipe was opened";
    }
    close(watch);
}

// Requests the device does not take are refused, not half done.
TEST(Requests, RefuseWhatTheDeviceDoesNotTake) {
    Scratch scratch;
    GoodWave(scratch);
    MCIDEVICEID device = Open(scratch.Path("good.wav"));
    ASSERT_NE(device, 0u);
    MCI_SET_PARMS set{0, 4, 0};  // SMPTE frames
    MCI_PLAY_PARMS beyond{0, 0, 442};
    MCI_OPEN_PARMS aliased{0, 0, "waveaudio", "good.wav", "sound"};
    ASSERT_EQ(SetSamples(device), 0u);
    struct {
        const char* name;
        MCIERROR got;
        MCIERROR expected;
    } rows[] = {
        {"unknown device", Stop(device + 100), MCIERR_INVALID_DEVICE_ID},
        {"unknown command", mciSendCommandA(device, 0x0814, 0, 0), MCIERR_UNRECOGNIZED_COMMAND},
        {"time format we lack", mciSendCommandA(device, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&set)), MCIERR_BAD_TIME_FORMAT},
        {"set without what to set", mciSendCommandA(device, MCI_SET, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&set)), MCIERR_MISSING_PARAMETER},
        {"samples beyond the end", mciSendCommandA(device, MCI_PLAY, MCI_TO, reinterpret_cast<DWORD_PTR>(&beyond)), MCIERR_OUTOFRANGE},
        {"notice without a block", mciSendCommandA(device, MCI_PLAY, MCI_NOTIFY, 0), MCIERR_NULL_PARAMETER_BLOCK},
        {"alias", mciSendCommandA(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_OPEN_ALIAS, reinterpret_cast<DWORD_PTR>(&aliased)), MCIERR_UNSUPPORTED_FUNCTION},
        {"open without element", mciSendCommandA(0, MCI_OPEN, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&aliased)), MCIERR_MISSING_PARAMETER},
    };
    for (const auto& row : rows) EXPECT_EQ(row.got, row.expected) << row.name;
    EXPECT_EQ(Close(device), 0u);
    EXPECT_EQ(media_testing::OpenDeviceCount(), 0);
}

struct InjectedCase {
    const char* name;
    media_testing::Request request;
};
void PrintTo(const InjectedCase& c, std::ostream* out) { *out << c.name; }

class InjectedFailures : public testing::TestWithParam<InjectedCase> {};

// The request made to fail returns its code and does nothing; the others go on as ever.
TEST_P(InjectedFailures, FailOnlyTheRequestAskedFor) {
    using media_testing::Request;
    const InjectedCase& c = GetParam();
    Scratch scratch;
    GoodWave(scratch);
    media_testing::NoticeRecorder notices;
    media_testing::FailNext(c.request);
    const MCIERROR injected = media_testing::MCIERR_INJECTED_FAILURE;

    MCIERROR error = 0;
    MCIDEVICEID device = Open(scratch.Path("good.wav"), &error);
    EXPECT_EQ(error, c.request == Request::Open ? injected : 0u);
    if (c.request == Request::Open) {
        EXPECT_EQ(device, 0u);
        EXPECT_EQ(media_testing::OpenDeviceCount(), 0);
        device = Open(scratch.Path("good.wav"));
        ASSERT_NE(device, 0u);
    }
    EXPECT_EQ(SetSamples(device), c.request == Request::TimeFormat ? injected : 0u);
    EXPECT_EQ(PlayNotify(device), c.request == Request::Play ? injected : 0u);
    EXPECT_EQ(Stop(device), c.request == Request::Stop ? injected : 0u);
    EXPECT_EQ(Close(device), c.request == Request::Close ? injected : 0u);
    EXPECT_EQ(media_testing::OpenDeviceCount(), c.request == Request::Close ? 1 : 0);
    if (c.request == Request::Close) {
        EXPECT_EQ(Close(device), 0u);
    }
    // A play refused posts nothing; every other play has its one notice.
    EXPECT_EQ(notices.notices().size(), c.request == Request::Play ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Requests, InjectedFailures,
                         testing::Values(InjectedCase{"Open", media_testing::Request::Open},
                                         InjectedCase{"TimeFormat", media_testing::Request::TimeFormat},
                                         InjectedCase{"Play", media_testing::Request::Play},
                                         InjectedCase{"Stop", media_testing::Request::Stop},
                                         InjectedCase{"Close", media_testing::Request::Close}),
                         [](const testing::TestParamInfo<InjectedCase>& info) { return info.param.name; });

}  // namespace
}  // namespace media_test
