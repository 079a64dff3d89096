#include "document/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

namespace kandrel {

namespace {

WriteOutcome Failed(int error) { return {false, WriteFailureReason(error)}; }

// Writes every byte; 0 or the errno of the failure.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

// Writes, flushes to disk (regular files only: pipes and devices cannot) and closes.
int WriteFlushClose(int fd, std::string_view bytes, bool regular) {
    int error = WriteAll(fd, bytes);
    if (!error && regular && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    return error;
}

WriteOutcome WriteInPlace(const std::string& path, std::string_view bytes, bool regular) {
    // Non-blocking open: a pipe nobody reads fails at once instead of freezing the program.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | (regular ? O_TRUNC : 0);
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) return Failed(errno);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (const int error = WriteFlushClose(fd, bytes, regular)) return Failed(error);
    return {true, {}};
}

// A new file beside the target, created with the target's permissions (or the usual ones
// for a new file); -1 with errno set on failure.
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
        if (fd < 0 || !old) return fd;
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

WriteOutcome ReplaceByRename(const std::string& target, std::string_view bytes,
                             const struct stat* old) {
    std::string temp;
    const int fd = CreateTempBeside(target, old, temp);
    // A copy that cannot keep the old file's permissions or group is not a faithful
    // replacement: write the old file itself.
    if (fd < 0 && old && (errno == EPERM || errno == EACCES))
        return WriteInPlace(target, bytes, true);
    if (fd < 0) return Failed(errno);
    int error = WriteFlushClose(fd, bytes, true);
    if (!error && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(temp.c_str());
        return Failed(error);
    }
    return {true, {}};
}

}  // namespace

WriteMethod ChooseWriteMethod(const TargetFacts& f) {
    if (!f.folderWritable) return WriteMethod::InPlace;
    if (f.exists && (!f.regular || f.multiplyLinked || f.ownedByOtherUser))
        return WriteMethod::InPlace;
    return WriteMethod::ReplaceByRename;
}

WriteOutcome WriteFileSafely(const std::string& path, std::string_view bytes) {
    if (path.empty()) return Failed(ENOENT);
    // Through a symbolic link to the file it names, so that the link stays a link.
    std::string target = path;
    if (char* resolved = ::realpath(path.c_str(), nullptr)) {
        target = resolved;
        std::free(resolved);
    } else if (struct stat link {}; ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        return WriteInPlace(path, bytes, true);  // a link to a file yet to be made
    }
    struct stat st {};
    TargetFacts facts;
    facts.exists = ::stat(target.c_str(), &st) == 0;
    if (facts.exists) {
        if (S_ISDIR(st.st_mode)) return Failed(EISDIR);
        facts.regular = S_ISREG(st.st_mode);
        facts.multiplyLinked = st.st_nlink > 1;
        facts.ownedByOtherUser = st.st_uid != ::geteuid();
    }
    std::string folder = std::filesystem::path(target).parent_path().string();
    if (folder.empty()) folder = ".";
    facts.folderWritable = ::access(folder.c_str(), W_OK) == 0;
    if (ChooseWriteMethod(facts) == WriteMethod::InPlace)
        return WriteInPlace(target, bytes, facts.regular);
    return ReplaceByRename(target, bytes, facts.exists ? &st : nullptr);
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
        default: break;
    }
    const char* name = ::strerrorname_np(error);
    return "系统错误 " + std::string(name ? name : "") + "（" + std::to_string(error) + "）。";
}

}  // namespace kandrel
