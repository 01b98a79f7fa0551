#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <sstream>

#include "platform/files/mounts.h"

namespace {

TEST(MountsTest, MediaMountPointsInTheTablesOrder)
{
    std::istringstream mounts(
        "/dev/sda1 / ext4 rw 0 0\n"
        "proc /proc proc rw 0 0\n"
        "/dev/sdc1 /run/media/ann/STICK vfat rw 0 0\n"
        "/dev/sdb1 /media/usb vfat rw 0 0\n"
        "/dev/sdd1 /media/usb2 vfat rw 0 0\n"
        "tmpfs /media tmpfs rw 0 0\n"
        "/dev/sde1 /mnt ext4 rw 0 0\n"
        "/dev/sdf1 /mnt/My\\040Disk ext4 rw 0 0\n"
        "/dev/sdb1 /media/usb vfat rw 0 0\n"
        "/dev/sdg1 /mediator ext4 rw 0 0\n"
        "/dev/sdh1 /home/mnt ext4 rw 0 0\n"
        "broken line\n");
    EXPECT_THAT(files::MediaMountPoints(mounts),
                testing::ElementsAre("/run/media/ann/STICK", "/media/usb", "/media/usb2", "/mnt", "/mnt/My Disk"));
}

}  // namespace
