// A share whose server has stopped answering, as a hard-mounted network
// share looks once its server has gone: a FUSE file system whose server
// takes the connection and then answers nothing. Any program that asks the
// file system anything about it, even the status of its root, waits.
#pragma once

#include <functional>
#include <string>

namespace test_files {

struct SilentShareRun {
    int exit_code = 0;  // the body's, or kNoSilentShare
    bool asked = false;  // the share's server was asked something
};

inline constexpr int kNoSilentShare = 77;

// Runs body in a child with a mount namespace of its own, in which the
// folder point (which must exist) holds the silent share. The first request
// the share gets is recorded and ends the connection, so that the waiting
// call fails and body runs to its end either way. The exit code is
// kNoSilentShare when the share could not be made (no FUSE device, no right
// to mount).
SilentShareRun RunBesideSilentShare(const std::string& point, const std::function<int()>& body);

}  // namespace test_files
