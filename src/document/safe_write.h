// Writing a whole file so that a failure never leaves the user worse off: a regular file in a
// writable folder is replaced by a complete, flushed copy written beside it; anything a
// rename would damage (a device or pipe, a hard-linked file, another user's file, a file in a
// folder the user cannot write to) is written in place instead. Every failure comes back with
// its reason.
#pragma once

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

}  // namespace kandrel
