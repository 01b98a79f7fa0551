// The program started with standard streams closed, as `morvane 2>&-` or a
// launcher that closes them starts it: each is open on /dev/null once the
// window is up, so that what a library writes to stderr reaches no file or
// connection of the program's own.
#include <unistd.h>

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

#include "program_process.h"

namespace {

struct ClosedStreams {
    const char* name;
    std::vector<int> closed;
};

void PrintTo(const ClosedStreams& streams, std::ostream* out) { *out << streams.name; }

class StandardStreams : public testing::TestWithParam<ClosedStreams> {};

TEST_P(StandardStreams, AreOpenOnDevNull) {
    const std::vector<int> closed = GetParam().closed;
    const pid_t pid = StartProgram([&closed] {
        for (const int stream : closed) close(stream);
    });
    ASSERT_GT(pid, 0);
    int status = 0;
    const bool filled = WaitForList(pid, &status);
    std::vector<std::string> streams;
    for (int fd = 0; fd <= 2; ++fd) streams.push_back(OpenOn(pid, fd));
    EndProgram(pid);
    ASSERT_TRUE(filled) << "the list was never filled; exit status " << status;
    for (const int fd : closed) EXPECT_EQ(streams[fd], "/dev/null") << "stream " << fd;
}

INSTANTIATE_TEST_SUITE_P(Closed, StandardStreams,
                         testing::Values(ClosedStreams{"All", {0, 1, 2}}, ClosedStreams{"StderrAlone", {2}},
                                         ClosedStreams{"StdinAlone", {0}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
