// A share whose server has stopped answering, as a hard-mounted network
// share looks once its server has gone: a FUSE file system whose server
// takes the connection and answers nothing about any file. It lists the
// names of its root, without their types, as the desktop's folder of network
// shares does, and nothing more: any program that asks about a name, or
// (unless told otherwise) about the root itself, waits.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace test_files {

struct SilentShare {
    std::string point;                // the folder the share is mounted on
    std::string type = "fuse.sshfs";  // as the mount table names it
    std::vector<std::string> names;   // listed in its root
    // Whether it answers for its root, as the desktop's folder of shares
    // does, which knows the shares it holds without asking their servers.
    bool answers_for_root = false;
    // When not empty: an existing folder that an empty one covers inside the
    // namespace before the share is mounted, so that point, below it, can be
    // made there without touching the folder itself.
    std::string scratch;
};

struct SilentShareRun {
    int exit_code = 0;   // the body's, or kNoSilentShare
    bool asked = false;  // the share's server was asked about a file
};

inline constexpr int kNoSilentShare = 77;

// Runs body in a child with a mount namespace of its own, where share is
// mounted. The first question the share gets is recorded and ends the
// connection, so that the waiting call fails and body runs to its end either
// way. The exit code is kNoSilentShare when the share could not be made (no
// FUSE device, no right to mount).
SilentShareRun RunBesideSilentShare(const SilentShare& share, const std::function<int()>& body);

}  // namespace test_files
