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

    // What becomes of each byte of an invalid or truncated sequence.
    enum class Invalid { Fail, Drop, Keep };

    // Converts the whole input; nullopt on invalid input when told to fail.
    std::optional<std::string> Run(std::string_view input, Invalid invalid) {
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
            if (errno == E2BIG || (invalid == Invalid::Keep && out.size() - used < 3)) {
                out.resize(out.size() * 2);
            } else if (invalid == Invalid::Fail) {
                return std::nullopt;
            } else {
                if (invalid == Invalid::Keep) {
                    const auto byte = static_cast<unsigned char>(*in);
                    out[used++] = static_cast<char>(0xED);
                    out[used++] = static_cast<char>(0xB2 + (byte >> 6 & 1));
                    out[used++] = static_cast<char>(0x80 | (byte & 0x3F));
                }
                ++in;
                --inLeft;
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

// The byte a kept-byte mark at text[i] stands for, or -1 when none starts there.
int KeptByteAt(std::string_view text, size_t i) {
    if (i + 2 >= text.size() || static_cast<unsigned char>(text[i]) != 0xED) return -1;
    const auto second = static_cast<unsigned char>(text[i + 1]);
    const auto third = static_cast<unsigned char>(text[i + 2]);
    if ((second != 0xB2 && second != 0xB3) || (third & 0xC0) != 0x80) return -1;
    return 0x80 | (second - 0xB2) << 6 | (third & 0x3F);
}

// Length of the GB18030 character that starts at bytes[i]: one byte below 0x80, four when the
// second byte is a digit, two otherwise.
size_t Gb18030CharLength(std::string_view bytes, size_t i) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) return 1;
    if (i + 1 < bytes.size() && bytes[i + 1] >= '0' && bytes[i + 1] <= '9') return 4;
    return 2;
}

Converter& Decoder() {
    thread_local Converter decoder("UTF-8", "GB18030");
    return decoder;
}

}  // namespace

// Most cell texts are numbers: ASCII is the same in both encodings and needs no converter.
std::optional<std::string> DecodeGbk(std::string_view bytes) {
    if (IsAscii(bytes)) return std::string(bytes);
    return Decoder().Run(bytes, Converter::Invalid::Fail);
}

std::string DecodeGbkKeepingBytes(std::string_view bytes) {
    if (IsAscii(bytes)) return std::string(bytes);
    return Decoder().Run(bytes, Converter::Invalid::Keep).value_or(std::string());
}

std::string EncodeGbk(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    thread_local Converter encoder("GB18030", "UTF-8");
    std::string out;
    size_t start = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const int kept = KeptByteAt(utf8, i);
        if (kept < 0) continue;
        out += encoder.Run(utf8.substr(start, i - start), Converter::Invalid::Drop).value_or("");
        out += static_cast<char>(kept);
        i += 2;
        start = i + 1;
    }
    out += encoder.Run(utf8.substr(start), Converter::Invalid::Drop).value_or("");
    return out;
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
