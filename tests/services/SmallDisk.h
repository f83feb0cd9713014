#pragma once
// A small disk of its own for a test to fill: a tmpfs mounted on a fresh folder, in a mount
// namespace of this process's own (its children see it too, nobody else does, and it goes when the
// process ends). It needs root, or user namespaces where the system allows them to everyone; where
// neither is there, Ready() is false and Why() says why, for the test to skip with.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "services/TempFolder.h"

namespace rs::test {

class SmallDisk {
  public:
    explicit SmallDisk(std::size_t bytes) : folder_("small-disk") {
        if (folder_.path().empty()) {
            why_ = "no temporary folder";
            return;
        }
        if (!OwnMounts()) return;
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (::mount("tmpfs", folder_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            why_ = std::string("mounting a tmpfs failed: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(folder_.path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Ready() const { return mounted_; }
    const std::string& Why() const { return why_; }
    std::filesystem::path operator/(const std::string& name) const { return folder_ / name; }

    // Takes every byte that is left, but `room`.
    void Fill(std::size_t room = 0) {
        const int fd = ::open((folder_ / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) return;
        const std::vector<char> block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        while (::write(fd, block.data(), 1) > 0) {
        }
        if (room > 0) {
            const off_t size = ::lseek(fd, 0, SEEK_END);
            if (::ftruncate(fd, size > static_cast<off_t>(room) ? size - static_cast<off_t>(room) : 0) != 0) {
            }
        }
        ::close(fd);
    }
    // Gives back what Fill() took.
    void Free() {
        std::error_code ec;
        std::filesystem::remove(folder_ / "filler", ec);
    }

  private:
    bool OwnMounts() {
        if (::unshare(CLONE_NEWNS) != 0) {
            // Not root: a user namespace of our own, where we may mount, if the system allows it.
            const uid_t uid = ::getuid();
            const gid_t gid = ::getgid();
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
                why_ = std::string("this test needs its own mounts (root, or user namespaces): ") +
                       std::strerror(errno);
                return false;
            }
            std::ofstream("/proc/self/setgroups") << "deny";
            std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
            std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
        }
        // Nothing mounted here shows outside, nor goes back to the system's own mounts.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            why_ = std::string("making the mounts private failed: ") + std::strerror(errno);
            return false;
        }
        return true;
    }

    TempFolder folder_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace rs::test
