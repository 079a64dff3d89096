#include "document/safe_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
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
#include <utility>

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

// Syncs and closes a complete copy and renames it over the target; removes it on failure.
WriteOutcome RenameOver(int fd, const std::string& temp, const std::string& target, int error) {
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

WriteOutcome ReplaceByRename(const std::string& target, std::string_view bytes,
                             const struct stat* old) {
    std::string temp;
    const int fd = CreateTempBeside(target, old, temp);
    // A copy that cannot keep the old file's permissions or group is not a faithful
    // replacement: write the old file itself.
    if (fd < 0 && old && (errno == EPERM || errno == EACCES)) return RewriteInPlace(target, bytes);
    if (fd < 0) return Failed(errno);
    return RenameOver(fd, temp, target, WriteAll(*calls, fd, bytes));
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

namespace {

// Where a write to `path` lands and how it has to be made.
struct Target {
    std::string path;  // through its links
    struct stat old {};
    TargetFacts facts;
    int error = 0;
    const struct stat* Old() const { return facts.exists ? &old : nullptr; }
};

Target Examine(const std::string& path) {
    Target t;
    if (path.empty()) {
        t.error = ENOENT;
        return t;
    }
    t.path = ResolveLinks(path);
    if (t.path.empty()) {
        t.error = errno;
        return t;
    }
    t.facts.exists = ::stat(t.path.c_str(), &t.old) == 0;
    if (t.facts.exists) {
        if (S_ISDIR(t.old.st_mode)) t.error = EISDIR;
        t.facts.regular = S_ISREG(t.old.st_mode);
        t.facts.multiplyLinked = t.old.st_nlink > 1;
        t.facts.ownedByOtherUser = t.old.st_uid != ::geteuid();
    }
    const std::filesystem::path targetPath(t.path);
    std::string folder = targetPath.parent_path().string();
    if (folder.empty()) folder = ".";
    t.facts.folderWritable = ::access(folder.c_str(), W_OK) == 0;
    if (!t.error && t.facts.regular && t.facts.folderWritable)
        RemoveStaleTemporaries(folder, targetPath.filename().string());
    return t;
}

// An unnamed file in the temporary folder, gone when closed; -1 with errno set on failure.
int CreateStagingFile() {
    const char* folder = std::getenv("TMPDIR");
    if (!folder || !*folder) folder = "/tmp";
    int fd = ::open(folder, O_RDWR | O_TMPFILE | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return fd;
    std::string name = std::string(folder) + "/.kandrel-staging.XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
    return fd;
}

// Output is written in pieces of this size.
constexpr size_t kStreamPiece = 1 << 20;

}  // namespace

WriteOutcome WriteFileSafely(const std::string& path, std::string_view bytes) {
    const Target t = Examine(path);
    if (t.error) return Failed(t.error);
    if (ChooseWriteMethod(t.facts) == WriteMethod::ReplaceByRename)
        return ReplaceByRename(t.path, bytes, t.Old());
    return t.facts.regular ? RewriteInPlace(t.path, bytes) : WriteStream(t.path, bytes);
}

SafeFileStream::SafeFileStream(const std::string& path) {
    const Target t = Examine(path);
    error_ = t.error;
    if (error_) return;
    target_ = t.path;
    if (ChooseWriteMethod(t.facts) == WriteMethod::ReplaceByRename) {
        fd_ = CreateTempBeside(target_, t.Old(), temp_);
        if (fd_ >= 0) return;
        if (!t.Old() || (errno != EPERM && errno != EACCES)) {
            error_ = errno;
            return;
        }
    }
    temp_.clear();
    inPlaceRegular_ = t.facts.regular;
    fd_ = CreateStagingFile();
    if (fd_ < 0) error_ = errno;
}

SafeFileStream::~SafeFileStream() {
    if (fd_ < 0) return;
    ::close(fd_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
}

bool SafeFileStream::Flush() {
    if (!error_ && !buffer_.empty()) error_ = WriteAll(*calls, fd_, buffer_);
    buffer_.clear();
    return !error_;
}

bool SafeFileStream::Append(std::string_view bytes) {
    if (error_) return false;
    if (buffer_.size() + bytes.size() <= kStreamPiece) {
        buffer_ += bytes;
        return true;
    }
    if (!Flush()) return false;
    if (bytes.size() < kStreamPiece) {
        buffer_ = bytes;
        return true;
    }
    error_ = WriteAll(*calls, fd_, bytes);
    return !error_;
}

WriteOutcome SafeFileStream::Finish() {
    if (fd_ < 0 && !error_) error_ = EBADF;  // finished twice
    Flush();
    if (error_) return Failed(error_);
    const int fd = std::exchange(fd_, -1);
    if (!temp_.empty()) return RenameOver(fd, temp_, target_, 0);
    // The staged whole goes to the file as one piece, reserved before the old bytes go.
    const off_t size = ::lseek(fd, 0, SEEK_END);
    WriteOutcome outcome;
    void* whole = size > 0 ? ::mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE, fd, 0) : nullptr;
    if (size < 0 || whole == MAP_FAILED) {
        outcome = Failed(errno);
    } else {
        const std::string_view bytes(static_cast<const char*>(whole), size_t(size));
        outcome = inPlaceRegular_ ? RewriteInPlace(target_, bytes) : WriteStream(target_, bytes);
        if (whole) ::munmap(whole, size_t(size));
    }
    ::close(fd);
    return outcome;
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
