#include "document/text_codec.h"

#include <iconv.h>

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

size_t Utf8CharLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

}  // namespace

std::optional<std::string> DecodeGbk(std::string_view bytes) {
    return Convert("UTF-8", "GB18030", bytes, false);
}

std::string EncodeGbk(std::string_view utf8) {
    return Convert("GB18030", "UTF-8", utf8, true).value_or(std::string());
}

std::string EncodeGbkLimited(std::string_view utf8, size_t maxBytes) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        size_t n = Utf8CharLength(static_cast<unsigned char>(utf8[i]));
        if (i + n > utf8.size()) break;
        std::string piece = EncodeGbk(utf8.substr(i, n));
        if (out.size() + piece.size() > maxBytes) break;
        out += piece;
        i += n;
    }
    return out;
}

}  // namespace kandrel
