// The drive table's choice of mounts: a table of mount lines, each a drive
// or not, for the user ann (uid 1000) and for root; the drive roots a whole
// table gives; and the letters as mounts come and go.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>

#include <gio/gunixmounts.h>
#include <pwd.h>
#include <unistd.h>

#include "platform/files/drive_table.h"
#include "platform/files/mounts.h"
#include "platform/files/system_mounts.h"
#include "tests/files/silent_share.h"

namespace {

using files::MountEntry;
using files::MountUse;
using files::MountViewer;
using testing::ElementsAre;

// The name decides whose folder below /run/media counts, and the uid whose folder below /run/user,
// so both must describe one account. For ann, /run/media/ann/Photos is a drive and
// /run/user/1000/gvfs is her share folder, while bob's Photos and the gvfs folder of uid 1001 are
// neither.
const MountViewer kAnn{"ann", 1000};
const MountViewer kRoot{"root", 0};

// One mount with the verdict expected for each viewer; a failure is traced by the title.
struct MountCase {
    const char* title;
    MountEntry mount;  // root, point, type, source
    MountUse for_ann;
    MountUse for_root;
};

constexpr MountUse kNo = MountUse::not_a_drive;
constexpr MountUse kDrive = MountUse::drive;
constexpr MountUse kShares = MountUse::share_folder;

// Many rows are near misses of another. /mediator starts with the text /media and /home/mnt
// contains /mnt, yet neither is a drive, so whole path components must match. /media and /mnt
// themselves are refused although disks below them are drives. The root field need not be "/": the
// bind of /home/ann/Music and the btrfs subvolume /@data are drives, the bind of
// /var/lib/containers/x is not. A fuse type passes with the source ann@far: but not with encfs.
const MountCase kMountCases[] = {
    {"root_file_system", {"/", "/", "ext4", "/dev/sda1"}, kNo, kNo},
    {"proc", {"/", "/proc", "proc", "proc"}, kNo, kNo},
    {"usb_stick_below_media", {"/", "/media/ann/STICK", "vfat", "/dev/sdb1"}, kDrive, kDrive},
    {"disk_in_media_itself", {"/", "/media", "ext4", "/dev/sdc1"}, kNo, kNo},
    {"tmpfs_below_media", {"/", "/media/ann/scratch", "tmpfs", "tmpfs"}, kNo, kNo},
    {"hidden_folder_below_media", {"/", "/media/ann/.snapshots", "btrfs", "/dev/sdb2"}, kNo, kNo},
    {"own_run_media", {"/", "/run/media/ann/Photos", "exfat", "/dev/sdc1"}, kDrive, kDrive},
    {"other_users_run_media", {"/", "/run/media/bob/Photos", "exfat", "/dev/sdc1"}, kNo, kDrive},
    {"run_media_user_folder", {"/", "/run/media/ann", "ext4", "/dev/sdc2"}, kNo, kNo},
    {"own_gvfs_shares", {"/", "/run/user/1000/gvfs", "fuse.gvfsd-fuse", "gvfsd-fuse"}, kShares, kNo},
    {"other_users_gvfs_shares", {"/", "/run/user/1001/gvfs", "fuse.gvfsd-fuse", "gvfsd-fuse"}, kNo, kNo},
    {"runtime_folder", {"/", "/run/user/1000", "tmpfs", "tmpfs"}, kNo, kNo},
    {"disk_below_mnt", {"/", "/mnt/backup", "ext4", "/dev/sdd1"}, kDrive, kDrive},
    {"disk_at_mnt_itself", {"/", "/mnt", "xfs", "/dev/sde1"}, kNo, kNo},
    {"iso_image_below_mnt", {"/", "/mnt/iso", "iso9660", "/dev/loop0"}, kDrive, kDrive},
    {"nfs_below_mnt", {"/", "/mnt/nas", "nfs4", "nas.local:/export/music"}, kDrive, kDrive},
    {"smb_below_mnt", {"/", "/mnt/share", "cifs", "//server/music"}, kDrive, kDrive},
    {"sshfs_below_mnt", {"/", "/mnt/far", "fuse.sshfs", "ann@far:"}, kDrive, kDrive},
    {"host_drive_below_mnt", {"/", "/mnt/c", "9p", "C:\\"}, kDrive, kDrive},
    {"read_only_tmpfs_below_mnt", {"/", "/mnt/sandbox/tools", "tmpfs", "tools_unavailable"}, kNo, kNo},
    {"overlay_below_mnt", {"/", "/mnt/merged", "overlay", "overlay"}, kNo, kNo},
    {"fuse_without_device_below_mnt", {"/", "/mnt/vault", "fuse.encfs", "encfs"}, kNo, kNo},
    {"bind_of_var_below_mnt", {"/var/lib/containers/x", "/mnt/data", "ext4", "/dev/sda1"}, kNo, kNo},
    {"bind_of_a_home_folder_below_mnt", {"/home/ann/Music", "/mnt/music", "ext4", "/dev/sda1"}, kDrive, kDrive},
    {"btrfs_subvolume_below_mnt", {"/@data", "/mnt/data", "btrfs", "/dev/sdf1"}, kDrive, kDrive},
    {"mediator_is_not_media", {"/", "/mediator", "ext4", "/dev/sdg1"}, kNo, kNo},
    {"mnt_below_home", {"/", "/home/mnt", "ext4", "/dev/sdh1"}, kNo, kNo},
};

TEST(MountRulesTest, DrivesAUserRecognises)
{
    for (const MountCase& c : kMountCases) {
        SCOPED_TRACE(c.title);
        // Both viewers are asked about the same mount because the answer may depend on who looks:
        // bob's Photos is no drive for ann but is one for root.
        EXPECT_EQ(files::ClassifyMount(c.mount, kAnn), c.for_ann) << "for ann";
        EXPECT_EQ(files::ClassifyMount(c.mount, kRoot), c.for_root) << "for root";
    }
}

// GLib's own tests of what is the system's: a mount that one of them calls
// internal is no drive here either.
bool GlibCallsInternal(const MountEntry& mount)
{
    // The root is tested only when it is not "/", because GLib counts "/" itself among the
    // system's paths. Without that condition an ordinary whole disk such as the STICK row would be
    // called internal, and the tests below would demand that it be no drive.
    return g_unix_is_system_fs_type(mount.type.c_str()) || g_unix_is_system_device_path(mount.source.c_str()) ||
           g_unix_is_mount_path_system_internal(mount.point.c_str()) ||
           (mount.root != "/" && g_unix_is_mount_path_system_internal(mount.root.c_str()));
}

TEST(MountRulesTest, NoDriveIsWhatGlibCallsTheSystems)
{
    for (const MountCase& c : kMountCases) {
        SCOPED_TRACE(c.title);
        // The rule runs one way: what GLib calls internal must be no drive, but a row GLib accepts
        // may still be refused, and its verdict is left to the table.
        if (GlibCallsInternal(c.mount)) {
            EXPECT_EQ(files::ClassifyMount(c.mount, kAnn), kNo);
            EXPECT_EQ(files::ClassifyMount(c.mount, kRoot), kNo);
        }
    }
}

// On this machine's own mounts: nothing GLib calls the system's is a drive,
// and what GLib would show from /media and /run/media is one.
TEST(MountRulesTest, ThisMachinesMountsAsGlibSeesThem)
{
    MountViewer viewer{"", ::getuid()};
    // A uid without an account entry leaves the name empty, and the mounts are then classified for
    // the uid alone.
    if (const passwd* account = ::getpwuid(viewer.uid)) {
        viewer.user = account->pw_name;
    }
    GList* mounts = g_unix_mounts_get(nullptr);
    for (GList* item = mounts; item != nullptr; item = item->next) {
        auto* found = static_cast<GUnixMountEntry*>(item->data);
        // GLib gives null when it does not know the root, and a string cannot be made from null,
        // so the mount is then taken to show its whole file system.
        const char* root = g_unix_mount_get_root_path(found);
        const MountEntry mount{root != nullptr ? root : "/", g_unix_mount_get_mount_path(found),
                               g_unix_mount_get_fs_type(found), g_unix_mount_get_device_path(found)};
        SCOPED_TRACE(mount.point + " (" + mount.type + " from " + mount.source + ")");
        const MountUse use = files::ClassifyMount(mount, viewer);
        if (GlibCallsInternal(mount)) {
            EXPECT_EQ(use, kNo);
        }
        // The closing slash leaves out a disk mounted on /media itself, which is no drive in the
        // table above either.
        const bool in_media = mount.point.starts_with("/media/") || mount.point.starts_with("/run/media/");
        // GLib's guess is used as a sufficient sign only: a mount it would hide is not checked
        // here.
        if (in_media && g_unix_mount_guess_should_display(found)) {
            EXPECT_EQ(use, kDrive);
        }
    }
    // The list and its entries belong to the caller. The checks in the loop are EXPECT, not
    // ASSERT, so a failed one does not leave the test before this line.
    g_list_free_full(mounts, reinterpret_cast<GDestroyNotify>(g_unix_mount_free));
}

// The kernel escapes a space, a tab, a line feed and a backslash in a path,
// and writes every other byte as it is: a carriage return, a vertical tab or
// a form feed in a folder's name (a medium's label) stays in its field.
TEST(MountInfoTest, FieldsEscapesAndOptionalFields)
{
    const std::string table(
        "28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
        "61 28 8:17 / /media/ann/My\\040Disk rw,nosuid master:3 propagation_from:2 - vfat /dev/sdb1 rw\n"
        "62 28 8:1 /home/ann/Back\\134slash /mnt/b rw - ext4 /dev/sda1 rw\n"
        "not a mount line\n"
        "63 28 0:40 / /mnt/cut rw shared:9\n"
        "64 28 7:0 / /media/ann/a\rb\vc\fd\\011e rw,relatime - ext4 /dev/loop0 rw\n");
    EXPECT_THAT(files::ParseMountInfo(table),
                ElementsAre(MountEntry{"/", "/", "ext4", "/dev/vda"},
                            MountEntry{"/", "/media/ann/My Disk", "vfat", "/dev/sdb1"},
                            MountEntry{"/home/ann/Back\\slash", "/mnt/b", "ext4", "/dev/sda1"},
                            MountEntry{"/", "/media/ann/a\rb\vc\fd\te", "ext4", "/dev/loop0"}));
}

TEST(MountInfoTest, DriveRootsInTableOrderEachOnceWithOneDrivePerShare)
{
    // STICK is listed twice but expected once, at its first place; the root file system and the
    // tmpfs give nothing.
    const std::vector<MountEntry> mounts = {
        {"/", "/", "ext4", "/dev/sda1"},
        {"/", "/mnt/sandbox", "tmpfs", "none"},
        {"/", "/media/ann/STICK", "vfat", "/dev/sdb1"},
        {"/", "/run/user/1000/gvfs", "fuse.gvfsd-fuse", "gvfsd-fuse"},
        {"/", "/mnt/backup", "ext4", "/dev/sdd1"},
        {"/", "/media/ann/STICK", "vfat", "/dev/sdb1"},
    };
    // Stands in for listing a share folder and checks which folder is asked about. It names
    // smb-share first, while the expected roots have ftp first: shares are sorted among themselves
    // but keep the folder's place in the table, before /mnt/backup.
    const auto shares = [](const std::string& folder) {
        EXPECT_EQ(folder, "/run/user/1000/gvfs");
        return std::vector<std::string>{"smb-share:server=nas,share=music", "ftp:host=files"};
    };
    EXPECT_THAT(files::DriveRoots(mounts, kAnn, shares),
                ElementsAre("/media/ann/STICK", "/run/user/1000/gvfs/ftp:host=files",
                            "/run/user/1000/gvfs/smb-share:server=nas,share=music", "/mnt/backup"));
}

// The desktop's folder of network shares lists them without their types,
// and a look at a share asks its server, which may have gone: the shares are
// taken as the folder lists them, asking no server.
TEST(SystemMountsTest, DesktopSharesAreTakenWithoutAskingTheirServers)
{
    const std::string folder = "/run/user/" + std::to_string(::getuid()) + "/gvfs";
    const test_files::SilentShare shares{.point = folder,
                                         .type = "fuse.gvfsd-fuse",
                                         .names = {"smb-share:server=nas,share=music", "ftp:host=files"},
                                         .answers_for_root = true,
                                         .scratch = "/run"};
    const test_files::SilentShareRun run = test_files::RunBesideSilentShare(shares, [&] {
        files::SystemMounts mounts;
        const std::vector<std::string> expected = {folder + "/ftp:host=files",
                                                   folder + "/smb-share:server=nas,share=music"};
        return mounts.Roots() == expected ? 0 : 1;
    });
    if (run.exit_code == test_files::kNoSilentShare) {
        GTEST_SKIP() << "no FUSE file system of its own can be mounted here";
    }
    EXPECT_FALSE(run.asked) << "the shares' servers were asked";
    EXPECT_EQ(run.exit_code, 0) << "the two shares are not the drive roots";
}

TEST(DriveLettersTest, LettersStayWhileTheirMountsStay)
{
    files::DriveTable table = files::DriveTable::Fixed({files::Drive{'c', "/", "/"}});
    // The fixed drive holds c, so the three roots take d, e and f in the order given.
    table.Place({"/media/ann/A", "/media/ann/B", "/mnt/backup"});
    EXPECT_EQ(table.Letters(), "cdef");
    // Letters follow the root, not its position: d falls free with A, while B keeps e and backup
    // keeps f although they now come in reverse.
    table.Place({"/mnt/backup", "/media/ann/B"});  // A unmounted; the table lists the rest in another order
    EXPECT_EQ(table.Letters(), "cef");
    EXPECT_EQ(table.Find('e')->root, "/media/ann/B");
    EXPECT_EQ(table.Find('f')->root, "/mnt/backup");
    // New roots fill gaps first: C takes the free d, and D, finding d to f in use, gets g.
    table.Place({"/mnt/backup", "/media/ann/B", "/media/ann/C", "/media/ann/D"});
    EXPECT_EQ(table.Find('d')->root, "/media/ann/C");
    EXPECT_EQ(table.Find('g')->root, "/media/ann/D");
    EXPECT_EQ(table.Find('e')->root, "/media/ann/B");
}

}  // namespace
