// Writing a whole file so that a failure never leaves the user worse off: a regular file in a
// writable folder is replaced by a complete, synced copy written beside it; anything a rename
// would damage (a device or pipe, a hard-linked file, another user's file, a file in a folder
// the user cannot write to) is rewritten in place, but only after the space for the new content
// is reserved, and with the old content put back if a later step fails. Every file the program
// writes goes through here; every failure comes back with its reason.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace kandrel {

struct WriteOutcome {
    bool written = false;
    std::string reason;  // why it failed, in the user's words; empty when written
};

// How a file is to be written, from what is known about it and its folder.
enum class WriteMethod { ReplaceByRename, InPlace };

struct TargetFacts {
    bool exists = false;
    bool regular = true;
    bool multiplyLinked = false;
    bool ownedByOtherUser = false;
    bool folderWritable = true;
};
WriteMethod ChooseWriteMethod(const TargetFacts& facts);

WriteOutcome WriteFileSafely(const std::string& path, std::string_view bytes);

// A file written piece by piece, for outputs too large to be held whole. The pieces go into the
// hidden copy beside the file that WriteFileSafely would write, and Finish() renames it over the
// file; where the file has to be rewritten in place, they wait in an unnamed temporary file
// until the whole is known. Unfinished, the file stays as it was.
class SafeFileStream {
public:
    explicit SafeFileStream(const std::string& path);
    ~SafeFileStream();
    SafeFileStream(const SafeFileStream&) = delete;
    SafeFileStream& operator=(const SafeFileStream&) = delete;

    // False once anything has failed; Finish() then gives the reason.
    bool Append(std::string_view bytes);
    WriteOutcome Finish();

private:
    bool Flush();

    std::string target_, temp_;  // temp_ empty: staged for an in-place write
    bool inPlaceRegular_ = false;
    int fd_ = -1;
    int error_ = 0;
    std::string buffer_;
};

// Removes what a killed save left in `folder`: the hidden temporary copies of `fileName` (of
// any file when empty) that no writer holds and that have not been written to for a minute.
// Every save sweeps beside its own file; the autosave folder is swept at start.
void RemoveStaleTemporaries(const std::string& folder, std::string_view fileName = {});

// What identifies a file's content as it was last read or written: another program that
// replaces or rewrites the file changes it.
struct FileStamp {
    bool exists = false;
    unsigned long long device = 0, inode = 0;
    long long size = 0, modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const std::string& path);

// The reason for an errno value, in Chinese.
std::string WriteFailureReason(int error);

// The system calls through which the new content reaches the disk. Tests replace them to make
// one step fail as a full or failing disk does; the program always uses these plain ones.
class WriteCalls {
public:
    virtual ~WriteCalls() = default;
    // As write(2): the count written, or -1 with errno set.
    virtual ssize_t Write(int fd, const void* data, size_t size);
    // As posix_fallocate(3) from offset 0: 0 or the error number.
    virtual int Reserve(int fd, off_t length);
    // As fsync(2), close(2) and rename(2): 0, or -1 with errno set.
    virtual int Sync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
};

// Makes `calls` the writer's for the scope.
class ScopedWriteCalls {
public:
    explicit ScopedWriteCalls(WriteCalls& calls);
    ~ScopedWriteCalls();
    ScopedWriteCalls(const ScopedWriteCalls&) = delete;
    ScopedWriteCalls& operator=(const ScopedWriteCalls&) = delete;

private:
    WriteCalls* previous_;
};

}  // namespace kandrel
