/*
 * Keeps each folder as an open directory descriptor and reaches its entries relative to it, so a
 * folder renamed or swapped for a link after opening cannot redirect later work. OpenRoot gives
 * the first folder and Sub the ones inside it; copies share one descriptor, closed with the last
 * of them. Writes build a file under a temporary name and rename it into place, while reads and
 * deletes refuse what is not a regular file. Failures come back as text, for which the stored path
 * is used here. RemoveLeftovers finds abandoned temporary files by parsing the names PartialName
 * builds.
 */
#include "engine/pictures/KeptFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace pd::engine {

namespace {

// Reads errno, so it has to run before another system call can change it.
std::string Why() { return std::strerror(errno); }

int CloseFile(std::FILE* file) { return file ? std::fclose(file) : 0; }

// A temporary name no other write of this run takes.
std::string PartialName(const std::string& name) {
  // The process id keeps two running games apart and the serial two writes of one run: process
  // 812's third write, of a.png, goes to ".partial-812-3-a.png". IsStaleTemporary parses this
  // layout, so the two must change together.
  static std::atomic<unsigned> serial{0};
  return std::string(KeptFolder::kPartialPrefix) + std::to_string(::getpid()) + "-" + std::to_string(++serial) + "-" +
         name;
}

// rename without replacing what is there; EEXIST when something is.
int RenameKeeping(int folder, const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0) return 0;
  // Only a file system that lacks the flag or a kernel that lacks the call leads to the fallback;
  // other errors, EEXIST included, are the answer.
  if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
  // Without renameat2: a hard link fails on any existing entry, then the temporary name goes.
  if (::linkat(folder, from, folder, to, 0) == 0) {
    ::unlinkat(folder, from, 0);
    return 0;
  }
  if (errno == EEXIST) return -1;
  // A file system without hard links (the browser's): look, then rename. Only this run writes
  // into the folder, so nothing can take the name between the two.
  struct stat info;
  if (::fstatat(folder, to, &info, AT_SYMLINK_NOFOLLOW) == 0) {
    // The look succeeded and set no error, yet WriteWhole tells a clash by errno.
    errno = EEXIST;
    return -1;
  }
  return ::renameat(folder, from, folder, to);
}

}  // namespace

KeptFolder::Fd::~Fd() {
  if (fd >= 0) ::close(fd);
}

std::optional<KeptFolder> KeptFolder::OpenRoot(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open the folder " + path + ": " + Why();
    return std::nullopt;
  }
  return KeptFolder(std::make_shared<Fd>(fd), path);
}

std::optional<KeptFolder> KeptFolder::Sub(const std::string& name, bool make, std::string& error) const {
  const std::string path = path_ + "/" + name;
  // An existing entry is accepted here whatever it is; the open below decides whether it is a real
  // folder.
  if (make && ::mkdirat(fd_->fd, name.c_str(), 0755) != 0 && errno != EEXIST) {
    error = "cannot make the folder " + path + ": " + Why();
    return std::nullopt;
  }
  const int fd = ::openat(fd_->fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const bool link = errno == ELOOP || errno == ENOTDIR;
    error = "cannot open the folder " + path + ": " + (link ? "it is a link or no folder" : Why());
    return std::nullopt;
  }
  return KeptFolder(std::make_shared<Fd>(fd), path);
}

// The order matters: contents are flushed, synced and closed before the rename, so the final name
// never points at data still on its way to the disk.
bool KeptFolder::WriteWhole(const std::string& name, const Writer& write, bool replace, std::string& error, bool* clash,
                            bool sync) const {
  if (clash) *clash = false;
  const std::string path = path_ + "/" + name;
  const std::string partial = PartialName(name);
  const int fd = ::openat(fd_->fd, partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write " + path + ": " + Why();
    return false;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(::fdopen(fd, "wb"), &CloseFile);
  // Without a stream nothing owns the descriptor, so it is closed by hand.
  if (!file) ::close(fd);
  // Callers pass the reason in already worded, because the close and unlink here may overwrite
  // errno.
  auto fail = [&](const std::string& why) {
    file.reset();
    ::unlinkat(fd_->fd, partial.c_str(), 0);
    error = "cannot write " + path + ": " + why;
    return false;
  };
  if (!file) return fail(Why());
  std::string cause;
  if (!write(file.get(), cause)) return fail(cause);
  if (std::fflush(file.get()) != 0 || (sync && ::fsync(::fileno(file.get())) != 0)) return fail(Why());
  // Ownership is released first because fclose frees the stream even when it fails; the deleter
  // must not close it again.
  if (std::fclose(file.release()) != 0) return fail(Why());
  const int renamed = replace ? ::renameat(fd_->fd, partial.c_str(), fd_->fd, name.c_str())
                              : RenameKeeping(fd_->fd, partial.c_str(), name.c_str());
  if (renamed != 0) {
    // Taken before fail runs, while errno still belongs to the rename.
    if (clash) *clash = errno == EEXIST;
    return fail(Why());
  }
  if (sync) ::fsync(fd_->fd);  // the new name itself survives a power cut
  return true;
}

std::unique_ptr<std::FILE, int (*)(std::FILE*)> KeptFolder::OpenToRead(const std::string& name,
                                                                       std::string& error) const {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> none(nullptr, &CloseFile);
  const std::string path = path_ + "/" + name;
  // Non-blocking: a pipe under a painting's name must not hang the game; it is refused below.
  const int fd = ::openat(fd_->fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read " + path + ": " + (errno == ELOOP ? std::string("it is a link") : Why());
    return none;
  }
  struct stat info {};
  // Checks the opened descriptor rather than the name, so what is tested is exactly what will be
  // read.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    error = "cannot read " + path + ": it is no regular file";
    return none;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(::fdopen(fd, "rb"), &CloseFile);
  if (!file) {
    ::close(fd);
    error = "cannot read " + path + ": " + Why();
  }
  return file;
}

bool KeptFolder::RemoveFile(const std::string& name, std::string& error) const {
  const std::string path = path_ + "/" + name;
  struct stat info {};
  if (::fstatat(fd_->fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    error = "cannot delete " + path + ": " + Why();
    return false;
  }
  // The look did not follow links, so a link fails this test and stays in place.
  if (!S_ISREG(info.st_mode)) {
    error = "cannot delete " + path + ": it is no regular file";
    return false;
  }
  if (::unlinkat(fd_->fd, name.c_str(), 0) != 0) {
    error = "cannot delete " + path + ": " + Why();
    return false;
  }
  return true;
}

std::vector<std::string> KeptFolder::RegularFiles(std::vector<std::string>* others) const {
  std::vector<std::string> names;
  if (others) others->clear();
  // closedir closes the descriptor it was given, so it gets a duplicate and the folder's own stays
  // open. Both share one read position, hence the rewind: a second listing would otherwise start
  // at the end.
  const int fd = ::dup(fd_->fd);
  DIR* folder = fd >= 0 ? ::fdopendir(fd) : nullptr;
  if (!folder) {
    if (fd >= 0) ::close(fd);
    return names;
  }
  ::rewinddir(folder);
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool regular = entry->d_type == DT_REG;
    // Some file systems do not report entry types, so the entry itself is looked at.
    if (entry->d_type == DT_UNKNOWN) {
      struct stat info {};
      regular = ::fstatat(fd_->fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
    }
    if (regular) {
      names.push_back(name);
    } else if (others) {
      others->push_back(name);
    }
  }
  ::closedir(folder);
  return names;
}

bool KeptFolder::Holds(const std::string& name) const {
  struct stat info {};
  return ::fstatat(fd_->fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

namespace {

// True when `name` is a temporary name of ours (".partial-<pid>-<serial>-<file>") whose write
// has ended: it was this process's (its writes finish before they return) or its process is
// gone. Another running game's write in a shared folder is left alone.
bool IsStaleTemporary(const std::string& name) {
  const std::size_t prefix = std::strlen(KeptFolder::kPartialPrefix);
  if (name.compare(0, prefix, KeptFolder::kPartialPrefix) != 0) return false;
  const char* const start = name.c_str() + prefix;
  // strtol would also accept leading spaces or a sign.
  if (!std::isdigit(static_cast<unsigned char>(*start))) return false;
  char* end = nullptr;
  errno = 0;
  const long pid = std::strtol(start, &end, 10);
  // The range check keeps the cast to pid_t exact, and zero or negative values would make kill
  // address process groups.
  if (end == start || *end != '-' || errno != 0 || pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
  const char* const serial = end + 1;
  std::strtoul(serial, &end, 10);
  if (end == serial || *end != '-' || end[1] == '\0') return false;
  if (static_cast<pid_t>(pid) == ::getpid()) return true;
  // Signal 0 sends nothing and only tests for existence. Only ESRCH proves the process gone; EPERM
  // means it runs under another user. If a new process has taken the number, the file is kept for
  // now.
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

// Loops over a finished list of names, so deleting does not disturb a directory read. A file that
// cannot be removed is not counted and stays for a later call.
int KeptFolder::RemoveLeftovers() const {
  int removed = 0;
  std::string ignored;
  for (const std::string& name : RegularFiles())
    if (IsStaleTemporary(name) && RemoveFile(name, ignored)) ++removed;
  return removed;
}

}  // namespace pd::engine
