#include "document/text_codec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace kandrel {

namespace {

// Runs iconv over the whole input; returns nullopt on invalid input unless skipInvalid.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view input,
                                   bool skipInvalid) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    std::vector<char> buffer(input.size() * 2 + 16);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    bool ok = true;
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        size_t outLeft = buffer.size();
        size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), outPtr - buffer.data());
        if (rc == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            if (!skipInvalid) {
                ok = false;
                break;
            }
            // Skip one byte of an invalid or truncated sequence.
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    if (!ok) return std::nullopt;
    return out;
}

bool IsAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Length of the GB18030 character that starts at bytes[i]: one byte below 0x80, four when the
// second byte is a digit, two otherwise.
size_t Gb18030CharLength(std::string_view bytes, size_t i) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) return 1;
    if (i + 1 < bytes.size() && bytes[i + 1] >= '0' && bytes[i + 1] <= '9') return 4;
    return 2;
}

}  // namespace

// Most cell texts are numbers: ASCII is the same in both encodings and needs no converter.
std::optional<std::string> DecodeGbk(std::string_view bytes) {
    if (IsAscii(bytes)) return std::string(bytes);
    return Convert("UTF-8", "GB18030", bytes, false);
}

std::string EncodeGbk(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    return Convert("GB18030", "UTF-8", utf8, true).value_or(std::string());
}

std::string EncodeGbkLimited(std::string_view utf8, size_t maxBytes) {
    std::string bytes = EncodeGbk(utf8);
    size_t end = 0;
    while (end < bytes.size()) {
        size_t next = end + Gb18030CharLength(bytes, end);
        if (next > maxBytes) break;
        end = next;
    }
    bytes.resize(std::min(end, bytes.size()));
    return bytes;
}

}  // namespace kandrel
