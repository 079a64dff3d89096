// Drawing-file bytes laid out field by field in the tests themselves, so that the program's
// reader and writer never check each other alone: an agreed wrong layout cannot pass.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace kandrel::testing {

class FileBytes {
public:
    FileBytes& I32(std::int64_t v) {
        auto u = static_cast<std::uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(u >> shift));
        return *this;
    }
    FileBytes& U16(std::uint16_t v) {
        bytes.push_back(static_cast<char>(v & 0xFF));
        bytes.push_back(static_cast<char>(v >> 8));
        return *this;
    }
    FileBytes& U8(std::uint8_t v) {
        bytes.push_back(static_cast<char>(v));
        return *this;
    }
    FileBytes& Raw(std::string_view raw) {
        bytes.append(raw);
        return *this;
    }
    // A fixed field: the bytes, then NULs up to the width.
    FileBytes& Field(std::string_view raw, size_t width) {
        bytes.append(raw);
        bytes.append(width - raw.size(), '\0');
        return *this;
    }
    // Remembers where the next field starts.
    FileBytes& Mark(const std::string& name) {
        marks[name] = bytes.size();
        return *this;
    }
    size_t At(const std::string& name) const { return marks.at(name); }

    std::string bytes;
    std::map<std::string, size_t> marks;
};

// Overwrites the int at `offset`.
inline void PutInt(std::string& bytes, size_t offset, std::int64_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(u >> (8 * i));
}

}  // namespace kandrel::testing
