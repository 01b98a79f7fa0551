// The mount table as the drive table reads it: in a mount namespace of its
// own (a child process, so that nothing leaks to the machine), mounts made
// and removed after a reading are marked as a change and are in the next
// reading, also when the table grows past what one read gives.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/files/mount_table.h"
#include "platform/files/mounts.h"
#include "tests/files/temp_tree.h"

namespace {

// The child's exit codes.
enum Outcome {
    kAsExpected = 0,
    kChangedRightAfterReading,
    kMountNotMarked,
    kMountNotRead,
    kUnmountNotMarked,
    kUnmountStillRead,
    kLongTableCut,
    kNoNamespace = 77,  // no right to make a mount namespace here
};

const char* Describe(int outcome)
{
    switch (outcome) {
    case kChangedRightAfterReading: return "a table just read is marked changed";
    case kMountNotMarked: return "a new mount is not marked as a change";
    case kMountNotRead: return "the reading after a mount does not hold it";
    case kUnmountNotMarked: return "an unmount is not marked as a change";
    case kUnmountStillRead: return "the reading after an unmount still holds the mount";
    case kLongTableCut: return "a table of many mounts is not read whole";
    default: return "the child ended otherwise";
    }
}

bool Holds(const std::string& table, const std::string& point)
{
    for (const files::MountEntry& entry : files::ParseMountInfo(table)) {
        if (entry.point == point) {
            return true;
        }
    }
    return false;
}

bool MountScratch(const std::string& point)
{
    return ::mount("none", point.c_str(), "tmpfs", 0, nullptr) == 0;
}

int InOwnNamespace(const std::string& folder)
{
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return kNoNamespace;
    }
    files::MountTable table;
    table.Read();
    if (table.Changed()) {
        return kChangedRightAfterReading;
    }
    if (!MountScratch(folder)) {
        return kNoNamespace;
    }
    if (!table.Changed()) {
        return kMountNotMarked;
    }
    if (!Holds(table.Read(), folder)) {
        return kMountNotRead;
    }
    // Far more text than the first read takes in.
    constexpr int kMany = 120;
    for (int i = 0; i < kMany; ++i) {
        const std::string point = folder + "/m" + std::to_string(i);
        if (::mkdir(point.c_str(), 0755) != 0 || !MountScratch(point)) {
            return kNoNamespace;
        }
    }
    const std::string many = table.Read();
    for (int i = 0; i < kMany; ++i) {
        if (!Holds(many, folder + "/m" + std::to_string(i))) {
            return kLongTableCut;
        }
    }
    if (table.Changed()) {
        return kChangedRightAfterReading;
    }
    if (::umount2(folder.c_str(), MNT_DETACH) != 0) {
        return kNoNamespace;
    }
    if (!table.Changed()) {
        return kUnmountNotMarked;
    }
    if (Holds(table.Read(), folder)) {
        return kUnmountStillRead;
    }
    return kAsExpected;
}

TEST(MountTableTest, MountsMadeAndRemovedAfterAReadingAreReadAgain)
{
    const test_files::TempTree tree;
    tree.Directory("point");
    const std::string folder = tree.Path("point");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::_exit(InOwnNamespace(folder));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoNamespace) {
        GTEST_SKIP() << "no mount namespace of its own can be made here";
    }
    EXPECT_EQ(WEXITSTATUS(status), kAsExpected) << Describe(WEXITSTATUS(status));
}

}  // namespace
