#include "document/safe_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>

namespace kandrel {

ssize_t WriteCalls::Write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int WriteCalls::Reserve(int fd, off_t length) { return ::posix_fallocate(fd, 0, length); }
int WriteCalls::Sync(int fd) { return ::fsync(fd); }
int WriteCalls::Close(int fd) { return ::close(fd); }
int WriteCalls::Rename(const char* from, const char* to) { return ::rename(from, to); }

namespace {

WriteCalls plainCalls;
WriteCalls* calls = &plainCalls;

// A temporary copy untouched this long and held by no writer was left by a killed run.
constexpr time_t kStaleTemporarySeconds = 60;

WriteOutcome Failed(int error) { return {false, WriteFailureReason(error)}; }

// Writes every byte; 0 or the errno of the failure.
int WriteAll(WriteCalls& with, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = with.Write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

// The whole content of an open regular file of `size` bytes, from its start.
bool ReadWhole(int fd, off_t size, std::string& out) {
    try {
        out.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return false;
    }
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::pread(fd, out.data() + done, out.size() - done, done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;  // shrunk meanwhile: what is there is what there was
        done += static_cast<size_t>(n);
    }
    out.resize(done);
    return true;
}

// Puts the old content back over a failed in-place write. It goes over blocks the file already
// holds, so it takes the plain calls even while a test makes the writer's fail.
void Restore(int fd, std::string_view old) {
    if (::lseek(fd, 0, SEEK_SET) != 0) return;
    if (WriteAll(plainCalls, fd, old) == 0 && ::ftruncate(fd, static_cast<off_t>(old.size())) == 0)
        ::fsync(fd);
}

// A pipe or a device: written as it is, never truncated, never replaced.
WriteOutcome WriteStream(const std::string& path, std::string_view bytes) {
    // Non-blocking open: a pipe nobody reads fails at once instead of freezing the program.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return Failed(errno);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    int error = WriteAll(*calls, fd, bytes);
    if (calls->Close(fd) != 0 && !error) error = errno;
    if (error) return Failed(error);
    return {true, {}};
}

// A regular file that must keep its inode. The old content stays as it was until the space for
// the new one is reserved, and is put back when any later step fails.
WriteOutcome RewriteInPlace(const std::string& path, std::string_view bytes) {
    bool readable = true;
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) {
        readable = false;  // a write-only file: nothing to put back, but still reserved first
        fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    }
    if (fd < 0) return Failed(errno);
    struct stat st {};
    std::string old;
    if (::fstat(fd, &st) != 0 || (readable && !ReadWhole(fd, st.st_size, old))) {
        const int error = errno;
        ::close(fd);
        return Failed(error);
    }
    if (!bytes.empty()) {
        const int error = calls->Reserve(fd, static_cast<off_t>(bytes.size()));
        // Without fallocate support glibc reserves by writing zeros only where the file has
        // none; a filesystem that refuses both leaves the write unreserved.
        if (error && error != EOPNOTSUPP && error != ENOSYS && error != EINVAL) {
            ::ftruncate(fd, st.st_size);  // a partial reservation may have grown the file
            ::close(fd);
            return Failed(error);
        }
    }
    int error = ::lseek(fd, 0, SEEK_SET) == 0 ? 0 : errno;
    if (!error) error = WriteAll(*calls, fd, bytes);
    if (!error && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) error = errno;
    if (!error && calls->Sync(fd) != 0) error = errno;
    if (error) {
        if (readable) Restore(fd, old);
        ::close(fd);
        return Failed(error);
    }
    if (calls->Close(fd) != 0) {
        error = errno;
        if (const int again = readable ? ::open(path.c_str(), O_WRONLY | O_CLOEXEC) : -1;
            again >= 0) {
            Restore(again, old);
            ::close(again);
        }
        return Failed(error);
    }
    return {true, {}};
}

bool IsOurTemporaryName(std::string_view entry, std::string_view fileName) {
    if (!entry.starts_with('.') || !entry.ends_with(".tmp")) return false;
    entry = entry.substr(1, entry.size() - 5);
    const size_t dot = entry.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == entry.size()) return false;
    if (!fileName.empty() && entry.substr(0, dot) != fileName) return false;
    return entry.substr(dot + 1).find_first_not_of("0123456789") == std::string_view::npos;
}

// A new file beside the target, created with the target's permissions (or the usual ones
// for a new file) and locked while it is written; -1 with errno set on failure.
int CreateTempBeside(const std::string& target, const struct stat* old, std::string& tempPath) {
    const std::filesystem::path p(target);
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = (p.parent_path() / ("." + p.filename().string() + "." +
                                       std::to_string(random() % 1000000) + ".tmp"))
                       .string();
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return fd;
        ::flock(fd, LOCK_EX | LOCK_NB);  // tells a sweep that this one is being written
        if (!old) return fd;
        struct stat now {};
        const bool same = ::fchmod(fd, old->st_mode & 07777) == 0 && ::fstat(fd, &now) == 0 &&
                          (now.st_gid == old->st_gid || ::fchown(fd, -1, old->st_gid) == 0);
        if (same) return fd;
        const int error = errno;
        ::close(fd);
        ::unlink(tempPath.c_str());
        errno = error;
        return -1;
    }
    errno = EEXIST;
    return -1;
}

// Makes a rename in `folder` last through a power cut. The new file is complete and in place
// whether or not this succeeds, so a failure here is no reason to report the save as failed.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

WriteOutcome ReplaceByRename(const std::string& target, std::string_view bytes,
                             const struct stat* old) {
    std::string temp;
    const int fd = CreateTempBeside(target, old, temp);
    // A copy that cannot keep the old file's permissions or group is not a faithful
    // replacement: write the old file itself.
    if (fd < 0 && old && (errno == EPERM || errno == EACCES)) return RewriteInPlace(target, bytes);
    if (fd < 0) return Failed(errno);
    int error = WriteAll(*calls, fd, bytes);
    if (!error && calls->Sync(fd) != 0) error = errno;
    if (calls->Close(fd) != 0 && !error) error = errno;
    if (!error && calls->Rename(temp.c_str(), target.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(temp.c_str());
        return Failed(error);
    }
    SyncFolder(std::filesystem::path(target).parent_path().string());
    return {true, {}};
}

// The file `path` names, through symbolic links (also a link to a file yet to be made), so that
// a link stays a link. Empty with errno set when the links go round in a circle.
std::string ResolveLinks(const std::string& path) {
    std::string p = path;
    for (int hop = 0; hop < 40; ++hop) {
        if (std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(p.c_str(), nullptr),
                                                                  &std::free);
            resolved)
            return resolved.get();
        struct stat link {};
        if (::lstat(p.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return p;
        std::string to(PATH_MAX, '\0');
        const ssize_t n = ::readlink(p.c_str(), to.data(), to.size());
        if (n < 0) return p;
        to.resize(static_cast<size_t>(n));
        const std::filesystem::path next(to);
        p = next.is_absolute() ? to : (std::filesystem::path(p).parent_path() / next).string();
    }
    errno = ELOOP;
    return {};
}

}  // namespace

ScopedWriteCalls::ScopedWriteCalls(WriteCalls& replacement) : previous_(calls) {
    calls = &replacement;
}
ScopedWriteCalls::~ScopedWriteCalls() { calls = previous_; }

WriteMethod ChooseWriteMethod(const TargetFacts& f) {
    // A new file has nothing a rename could damage; without a writable folder it fails either way.
    if (!f.exists) return WriteMethod::ReplaceByRename;
    if (!f.folderWritable || !f.regular || f.multiplyLinked || f.ownedByOtherUser)
        return WriteMethod::InPlace;
    return WriteMethod::ReplaceByRename;
}

WriteOutcome WriteFileSafely(const std::string& path, std::string_view bytes) {
    if (path.empty()) return Failed(ENOENT);
    const std::string target = ResolveLinks(path);
    if (target.empty()) return Failed(errno);
    struct stat st {};
    TargetFacts facts;
    facts.exists = ::stat(target.c_str(), &st) == 0;
    if (facts.exists) {
        if (S_ISDIR(st.st_mode)) return Failed(EISDIR);
        facts.regular = S_ISREG(st.st_mode);
        facts.multiplyLinked = st.st_nlink > 1;
        facts.ownedByOtherUser = st.st_uid != ::geteuid();
    }
    const std::filesystem::path targetPath(target);
    std::string folder = targetPath.parent_path().string();
    if (folder.empty()) folder = ".";
    facts.folderWritable = ::access(folder.c_str(), W_OK) == 0;
    if (facts.regular && facts.folderWritable)
        RemoveStaleTemporaries(folder, targetPath.filename().string());
    if (ChooseWriteMethod(facts) == WriteMethod::ReplaceByRename)
        return ReplaceByRename(target, bytes, facts.exists ? &st : nullptr);
    return facts.regular ? RewriteInPlace(target, bytes) : WriteStream(target, bytes);
}

void RemoveStaleTemporaries(const std::string& folder, std::string_view fileName) {
    struct Closer {
        void operator()(DIR* d) const { ::closedir(d); }
    };
    std::unique_ptr<DIR, Closer> dir(::opendir(folder.c_str()));
    if (!dir) return;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!IsOurTemporaryName(entry->d_name, fileName)) continue;
        const std::string path = folder + "/" + entry->d_name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat st {};
        // The age covers the instant between a writer's creating its copy and locking it.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
            now - st.st_mtim.tv_sec >= kStaleTemporarySeconds &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(fd);
    }
}

FileStamp StampOf(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
    return {true, st.st_dev, st.st_ino, st.st_size,
            st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec};
}

std::string WriteFailureReason(int error) {
    switch (error) {
        case ENOENT: return "文件夹不存在。";
        case EACCES:
        case EPERM: return "没有写入权限。";
        case EROFS: return "磁盘是只读的。";
        case ENOSPC:
        case EDQUOT: return "磁盘空间不足。";
        case EFBIG: return "文件超出了允许的大小。";
        case EISDIR: return "这是一个文件夹，不是文件。";
        case ENOTDIR: return "路径中有一项不是文件夹。";
        case ENAMETOOLONG: return "文件名太长。";
        case ENXIO: return "没有程序在读取这个管道或设备。";
        case EBUSY:
        case ETXTBSY: return "文件正被占用。";
        case EIO: return "读写磁盘时出错。";
        case ELOOP: return "符号链接层数太多或绕成了圈。";
        case ENOMEM: return "内存不足。";
        default: break;
    }
    const char* name = ::strerrorname_np(error);
    return "系统错误 " + std::string(name ? name : "") + "（" + std::to_string(error) + "）。";
}

}  // namespace kandrel
