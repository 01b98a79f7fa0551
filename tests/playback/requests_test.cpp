// The requests the program sends, pinned: for a play, a queue, a stop, Exit
// and each failure, every request in order with its command, its flags and
// the fields of its block, as the play device and the queue must send them.
// A request sent with other flags, another time format or from another block
// shows here, even where what the user sees and hears stays the same.
#include "tests/playback/playback_fixture.h"

#include "platform/media/testing.h"
#include "platform/window/messages.h"

#include <map>
#include <optional>
#include <sstream>

namespace playback_test {
namespace {

using media_testing::Request;
using media_testing::SentRequest;

// Flags by name, for the command they belong to.
std::string FlagText(UINT command, DWORD_PTR flags) {
    struct Flag {
        DWORD value;
        const char* name;
    };
    std::vector<Flag> known;
    if (command == MCI_OPEN) {
        known = {{MCI_OPEN_ELEMENT, "OPEN_ELEMENT"}, {MCI_OPEN_ALIAS, "OPEN_ALIAS"}, {MCI_OPEN_TYPE, "OPEN_TYPE"}};
    } else if (command == MCI_SET) {
        known = {{MCI_SET_TIME_FORMAT, "SET_TIME_FORMAT"}};
    } else if (command == MCI_PLAY) {
        known = {{MCI_FROM, "FROM"}, {MCI_TO, "TO"}};
    }
    known.insert(known.end(), {{MCI_NOTIFY, "NOTIFY"}, {MCI_WAIT, "WAIT"}});
    std::string text;
    for (const Flag& flag : known) {
        if (!(flags & flag.value)) continue;
        text += (text.empty() ? "" : "|") + std::string(flag.name);
        flags &= ~static_cast<DWORD_PTR>(flag.value);
    }
    if (flags != 0) text += (text.empty() ? "" : "|") + std::to_string(flags);
    return text.empty() ? "0" : text;
}

// One line per request, with the devices named in the order they were
// opened (d1, d2, ...), the main window as "window" and each block by the
// member of the main window it is.
class Transcript {
public:
    explicit Transcript(CMainDialog& dialog) : dialog_(dialog) {}

    std::vector<std::string> Lines(const std::vector<SentRequest>& requests) {
        std::vector<std::string> lines;
        for (const SentRequest& r : requests) {
            std::ostringstream line;
            line << Command(r.command) << " " << Device(r.device) << " " << FlagText(r.command, r.flags) << " "
                 << Block(r.block) << "{callback " << Window(r.callback);
            if (r.command == MCI_OPEN) {
                line << ", id " << r.open_device << ", type " << r.device_type << ", element " << r.element
                     << ", alias " << r.alias;
            }
            if (r.command == MCI_SET) line << ", time format " << r.time_format;
            if (r.command == MCI_PLAY) line << ", from " << r.from << ", to " << r.to;
            line << "} -> " << (r.result == 0 ? "ok" : "failed");
            lines.push_back(line.str());
            if (r.command == MCI_OPEN && r.result == 0) names_[r.opened] = Next();
        }
        return lines;
    }

private:
    static std::string Command(UINT command) {
        switch (command) {
        case MCI_OPEN: return "OPEN";
        case MCI_SET: return "SET";
        case MCI_PLAY: return "PLAY";
        case MCI_STOP: return "STOP";
        case MCI_CLOSE: return "CLOSE";
        default: return std::to_string(command);
        }
    }
    std::string Device(MCIDEVICEID device) {
        if (device == 0) return "0";
        auto found = names_.find(device);
        return found != names_.end() ? found->second : "unknown" + std::to_string(device);
    }
    std::string Window(DWORD_PTR callback) const {
        if (callback == 0) return "0";
        return callback == reinterpret_cast<DWORD_PTR>(dialog_.GetSafeHwnd()) ? "window" : "another";
    }
    std::string Block(const void* block) const {
        if (block == &dialog_.m_mciOpen) return "m_mciOpen";
        if (block == &dialog_.m_mciSet) return "m_mciSet";
        if (block == &dialog_.m_mciPlay) return "m_mciPlay";
        if (block == &dialog_.m_mciGeneric) return "m_mciGeneric";
        return block ? "another block" : "no block";
    }
    std::string Next() { return "d" + std::to_string(names_.size() + 1); }

    CMainDialog& dialog_;
    std::map<MCIDEVICEID, std::string> names_;
};

std::string OpenOf(const std::string& name) {
    return "OPEN 0 OPEN_ELEMENT|WAIT m_mciOpen{callback 0, id 0, type waveaudio, element " + name +
           ", alias (null)} -> ok";
}
const std::string kSetSamples = "SET d1 SET_TIME_FORMAT m_mciSet{callback 0, time format 9} -> ok";
const std::string kPlay = "PLAY d1 NOTIFY m_mciPlay{callback window, from 0, to 0} -> ok";
const std::string kStop = "STOP d1 WAIT m_mciGeneric{callback 0} -> ok";
const std::string kClose = "CLOSE d1 WAIT m_mciGeneric{callback 0} -> ok";

std::string OnSecond(std::string line) { return line.replace(line.find(" d1 "), 4, " d2 "); }
std::string Failed(std::string line) { return line.replace(line.rfind("ok"), 2, "failed"); }

// What the user does after pressing Play.
enum class Then { PlaysToTheEnd, PressesPlay, PressesExit };

struct RequestCase {
    const char* name;
    std::vector<const char*> files;  // written to the folder, all selected
    Then then;
    std::vector<std::string> expected;
    std::optional<Request> failing;  // made to fail once
};
void PrintTo(const RequestCase& c, std::ostream* out) { *out << c.name; }

class ProgramRequests : public PlaybackTest, public testing::WithParamInterface<RequestCase> {};

TEST_P(ProgramRequests, AreSentExactlyAsTheTableSays) {
    const RequestCase& c = GetParam();
    std::vector<int> all;
    for (const char* file : c.files) {
        AddWave(file, 4410);
        all.push_back(static_cast<int>(all.size()));
    }
    OpenWindow();
    Select(all);
    media_testing::RequestRecorder recorder;
    if (c.failing) media_testing::FailNext(*c.failing);
    PressPlay();
    switch (c.then) {
    case Then::PlaysToTheEnd: Settle(); break;
    case Then::PressesPlay: PressPlay(); break;
    case Then::PressesExit: window->Click(IDCANCEL); break;
    }
    Transcript transcript(dialog());
    EXPECT_EQ(transcript.Lines(recorder.requests()), c.expected);
}

const RequestCase kRequestCases[] = {
    {"OneFilePlayedToItsEnd", {"a.wav"}, Then::PlaysToTheEnd, {OpenOf("a.wav"), kSetSamples, kPlay, kStop, kClose}, {}},
    {"AQueueOfTwo", {"a.wav", "b.wav"}, Then::PlaysToTheEnd,
     {OpenOf("a.wav"), kSetSamples, kPlay, kStop, kClose, OpenOf("b.wav"), OnSecond(kSetSamples), OnSecond(kPlay),
      OnSecond(kStop), OnSecond(kClose)}, {}},
    {"StoppedByPlay", {"a.wav"}, Then::PressesPlay, {OpenOf("a.wav"), kSetSamples, kPlay, kStop, kClose}, {}},
    {"StoppedByExit", {"a.wav"}, Then::PressesExit, {OpenOf("a.wav"), kSetSamples, kPlay, kStop, kClose}, {}},
    {"OpenFails", {"a.wav"}, Then::PlaysToTheEnd, {Failed(OpenOf("a.wav"))}, Request::Open},
    // The device the failed toggle opened is closed there and then.
    {"TimeFormatFails", {"a.wav"}, Then::PlaysToTheEnd, {OpenOf("a.wav"), Failed(kSetSamples), kClose}, Request::TimeFormat},
    {"PlayFails", {"a.wav"}, Then::PlaysToTheEnd, {OpenOf("a.wav"), kSetSamples, Failed(kPlay), kClose}, Request::Play},
    {"StopFails", {"a.wav"}, Then::PressesPlay, {OpenOf("a.wav"), kSetSamples, kPlay, Failed(kStop), kClose}, Request::Stop},
    {"CloseFails", {"a.wav"}, Then::PressesPlay, {OpenOf("a.wav"), kSetSamples, kPlay, kStop, Failed(kClose)},
     Request::Close},
};

INSTANTIATE_TEST_SUITE_P(Table, ProgramRequests, testing::ValuesIn(kRequestCases),
                         [](const testing::TestParamInfo<RequestCase>& info) { return info.param.name; });

}  // namespace
}  // namespace playback_test
