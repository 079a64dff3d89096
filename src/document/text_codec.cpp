#include "document/text_codec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace kandrel {

namespace {

// One converter per direction and thread, opened on first use: opening one costs far more
// than converting a cell text.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (Valid()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts the whole input; nullopt on invalid input unless skipInvalid, which drops the
    // bytes of an invalid or truncated sequence one at a time.
    std::optional<std::string> Run(std::string_view input, bool skipInvalid) {
        if (!Valid()) return std::nullopt;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        std::string out(input.size() * 2 + 16, '\0');
        size_t used = 0;
        char* in = const_cast<char*>(input.data());
        size_t inLeft = input.size();
        while (inLeft > 0) {
            char* outPtr = out.data() + used;
            size_t outLeft = out.size() - used;
            size_t rc = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
            used = outPtr - out.data();
            if (rc != static_cast<size_t>(-1)) continue;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
            } else if (skipInvalid) {
                ++in;
                --inLeft;
            } else {
                return std::nullopt;
            }
        }
        out.resize(used);
        return out;
    }

private:
    bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t cd_;
};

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
    thread_local Converter decoder("UTF-8", "GB18030");
    return decoder.Run(bytes, false);
}

std::string EncodeGbk(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    thread_local Converter encoder("GB18030", "UTF-8");
    return encoder.Run(utf8, true).value_or(std::string());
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
