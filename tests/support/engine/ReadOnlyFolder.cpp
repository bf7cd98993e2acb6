#include "ReadOnlyFolder.h"

#include "DeathTestChild.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

namespace {

bool WriteProcFile(const char* path, const char* text) {
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const ssize_t n = ssize_t(strlen(text));
    const bool ok = write(fd, text, size_t(n)) == n;
    close(fd);
    return ok;
}

// A user namespace of its own in which the user keeps its ids, with a mount namespace.
bool EnterUserNamespace(const char* uidMap, const char* gidMap) {
    return unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 &&
           WriteProcFile("/proc/self/setgroups", "deny") &&
           WriteProcFile("/proc/self/uid_map", uidMap) &&
           WriteProcFile("/proc/self/gid_map", gidMap);
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(std::string folder)
    : folder_(std::move(folder)), superuser_(geteuid() == 0),
      uidMap_(std::to_string(geteuid()) + " " + std::to_string(geteuid()) + " 1"),
      gidMap_(std::to_string(getegid()) + " " + std::to_string(getegid()) + " 1") {}

bool ReadOnlyFolder::available() const {
    const pid_t pid = fork();
    if (pid == 0)
        _exit(enter() ? 0 : 1);
    int status = 0;
    while (pid > 0 && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool ReadOnlyFolder::enter() const {
    const bool inNamespace = superuser_ ? unshare(CLONE_NEWNS) == 0
                                        : EnterUserNamespace(uidMap_.c_str(), gidMap_.c_str());
    // A remount inside a user namespace must keep the flags the mount below has locked.
    struct statvfs below {};
    if (!inNamespace || statvfs(folder_.c_str(), &below) != 0)
        return false;
    unsigned long keep = 0;
    keep |= (below.f_flag & ST_NOSUID) ? MS_NOSUID : 0;
    keep |= (below.f_flag & ST_NODEV) ? MS_NODEV : 0;
    keep |= (below.f_flag & ST_NOEXEC) ? MS_NOEXEC : 0;
    // Private first, so that the new mount never reaches the namespace the process came from.
    return mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND | MS_REC, nullptr) == 0 &&
           mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | keep,
                 nullptr) == 0;
}

void ReadOnlyFolder::leave() const {
    umount2(folder_.c_str(), MNT_DETACH);
}

void ExpectInReadOnlyFolder(const std::string& folder, const std::string& tree,
                            const std::function<bool()>& check, const std::string& pattern) {
    const ReadOnlyFolder readOnly(folder);
    if (!readOnly.available())
        GTEST_SKIP() << "this system gives no process a mount namespace of its own";
    ScopedDeathTestChild child;
    EXPECT_EXIT(
        {
            const bool passed = readOnly.enter() && check();
            readOnly.leave();
            std::filesystem::remove_all(tree);
            exit(passed ? 0 : 1);
        },
        testing::ExitedWithCode(0), pattern);
}
