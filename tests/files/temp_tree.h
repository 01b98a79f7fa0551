// A real directory tree in a fresh temporary folder, removed afterwards,
// for tests of the file services and of the listing.
#pragma once

#include <string>

namespace test_files {

class TempTree {
public:
    // The folder and every folder above it up to /tmp can be traversed by
    // any user, so that a test may look at it as another user.
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& root() const { return root_; }
    std::string Path(const std::string& relative) const;

    // Relative paths; parents are made as needed.
    void File(const std::string& relative, const std::string& contents = "") const;
    void Directory(const std::string& relative) const;
    void Link(const std::string& relative, const std::string& target) const;
    // Dates the folder's modification (and access) time an hour back, to
    // AgedSeconds() exactly, as a folder nobody has touched for a while; its
    // change time stays.
    void Age(const std::string& relative) const;

private:
    std::string root_;
};

// Removes a file or a whole tree.
void Remove(const std::string& path);

// The time, in whole seconds, that Age gives, the same for the whole run.
long long AgedSeconds();

// Returns once the folder's modification and change times both lie more
// than margin_ms in the past.
void WaitUntilStampsAreOlderThan(const std::string& path, int margin_ms);

// Runs a shell command in a program of its own, as another program working
// in the same folders would, and waits for it; false unless it exits with 0.
bool AsAnotherProgram(const std::string& command);

// While it lives, the process checks file permissions as the user nobody
// (its effective user and group), so that a directory without read
// permission cannot be read even by a test that runs as root. Run as any
// other user, the permissions apply anyway and it changes nothing.
class AsUnprivilegedUser {
public:
    AsUnprivilegedUser();
    ~AsUnprivilegedUser();
    // False when the switch was needed and failed: the test cannot show what
    // an ordinary user sees.
    bool Active() const { return active_; }

private:
    bool switched_ = false;
    bool active_ = false;
};

// Restores the current directory of the process when it goes.
class KeepCurrentDirectory {
public:
    KeepCurrentDirectory();
    ~KeepCurrentDirectory();

private:
    std::string saved_;
};

}  // namespace test_files
