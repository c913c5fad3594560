// A disk that is full after a few kilobytes: a file system of its own (a
// tmpfs) mounted on a folder for the scope, in a mount namespace of the
// calling thread alone. Other threads and processes see the folder as it
// was, so a test writes there from the thread that made it.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace test_files {

class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& folder, size_t kilobytes) : folder_(folder) {
    before_ = ::open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
    if (before_ < 0 || ::unshare(CLONE_NEWNS) != 0) return;
    unshared_ = true;
    const std::string size = "size=" + std::to_string(kilobytes) + "k";
    mounted_ = ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, size.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    if (unshared_) (void)!::setns(before_, CLONE_NEWNS);
    if (before_ >= 0) ::close(before_);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  // False where no file system may be mounted (a test skips then).
  bool Mounted() const { return mounted_; }

 private:
  std::filesystem::path folder_;
  int before_ = -1;
  bool unshared_ = false, mounted_ = false;
};

}  // namespace test_files
