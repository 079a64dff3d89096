#include "document/text_codec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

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

Converter& Encoder() {
    thread_local Converter encoder("GB18030", "UTF-8");
    return encoder;
}

// The converter's answer for single characters, learnt one character at a time: a drawing's
// texts use a few hundred distinct characters, and a table look-up costs far less than a call
// into the converter. In both tables 0 is "not asked yet" and kNotPlain "not one plain
// character", for which the whole text goes through the converter as before.
constexpr std::uint32_t kNotPlain = 0xFF000000u;

std::uint32_t Packed(std::string_view bytes) {
    std::uint32_t v = static_cast<std::uint32_t>(bytes.size()) << 24;
    for (size_t i = 0; i < bytes.size(); ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return v;
}

size_t Utf8Length(unsigned char lead) {
    return lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
}

// Two-byte GB18030 characters (a lead byte 0x81..0xFE, a trail byte 0x40..0xFE) to UTF-8. An
// entry holds the bytes from its low byte up and their count in its top byte.
class PairTable {
public:
    // The UTF-8 of the pair at bytes[i] (1 to 3 bytes), or kNotPlain.
    std::uint32_t Lookup(std::string_view bytes, size_t i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const auto trail = static_cast<unsigned char>(bytes[i + 1]);
        if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE) return kNotPlain;
        std::uint32_t& entry = entries_[(lead - 0x81) * 191 + (trail - 0x40)];
        if (entry == 0) {
            const std::optional<std::string> utf8 =
                Decoder().Run(bytes.substr(i, 2), Converter::Invalid::Fail);
            const bool one = utf8 && !utf8->empty() && utf8->size() <= 3 &&
                             Utf8Length(static_cast<unsigned char>((*utf8)[0])) == utf8->size();
            entry = one ? Packed(*utf8) : kNotPlain;
        }
        return entry;
    }

private:
    std::uint32_t entries_[126 * 191] = {};
};

// Characters of the basic plane (two and three UTF-8 bytes) to their GB18030 bytes: two, or
// four when the second is a digit. An entry holds them from its low byte up.
class BasicPlaneTable {
public:
    // Writes the bytes of the character of `length` UTF-8 bytes at utf8[i] at `out` (four bytes
    // must be writable there) and moves `out` past them; false when it is not one plain
    // character.
    bool Put(std::string_view utf8, size_t i, size_t length, char*& out) {
        const auto b = [&](size_t k) { return static_cast<unsigned char>(utf8[i + k]); };
        std::uint32_t code = 0;
        if (length == 2 && (b(1) & 0xC0) == 0x80)
            code = (b(0) & 0x1Fu) << 6 | (b(1) & 0x3Fu);
        else if (length == 3 && (b(1) & 0xC0) == 0x80 && (b(2) & 0xC0) == 0x80)
            code = (b(0) & 0x0Fu) << 12 | (b(1) & 0x3Fu) << 6 | (b(2) & 0x3Fu);
        // Overlong forms and surrogates (kept-byte marks among them) take the long way.
        if (code < 0x80 || (length == 3 && code < 0x800) || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        std::uint32_t& entry = entries_[code];
        if (entry == 0) {
            const std::optional<std::string> gb =
                Encoder().Run(utf8.substr(i, length), Converter::Invalid::Fail);
            const bool plain = gb && (gb->size() == 2 || gb->size() == 4) &&
                               IsDigit((*gb)[1]) == (gb->size() == 4);
            entry = kNotPlain;
            if (plain) {
                entry = 0;
                for (size_t k = 0; k < gb->size(); ++k)
                    entry |= static_cast<std::uint32_t>(static_cast<unsigned char>((*gb)[k])) << (8 * k);
            }
        }
        if (entry == kNotPlain) return false;
        const char bytes[4] = {static_cast<char>(entry), static_cast<char>(entry >> 8),
                               static_cast<char>(entry >> 16), static_cast<char>(entry >> 24)};
        std::memcpy(out, bytes, 4);
        out += IsDigit(bytes[1]) ? 4 : 2;
        return true;
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    std::uint32_t entries_[0x10000] = {};
};

// Three UTF-8 bytes at most for every two, and three to spare.
size_t DecodedRoom(std::string_view bytes) { return bytes.size() + (bytes.size() + 1) / 2 + 3; }

// Texts made of ASCII and two-byte characters alone are decoded from the table into `out`,
// which has DecodedRoom bytes: the length written, or nothing (and `out` unfinished) at
// anything else.
std::optional<size_t> DecodePairs(std::string_view bytes, char* out) {
    thread_local std::unique_ptr<PairTable> table = std::make_unique<PairTable>();
    char* p = out;
    for (size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            *p++ = static_cast<char>(c);
            ++i;
            continue;
        }
        if (i + 1 >= bytes.size()) return std::nullopt;
        const std::uint32_t v = table->Lookup(bytes, i);
        if (v == kNotPlain) return std::nullopt;
        // All four bytes are stored (the room has three to spare), the UTF-8 ones kept.
        const char utf8[4] = {static_cast<char>(v), static_cast<char>(v >> 8),
                              static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
        std::memcpy(p, utf8, 4);
        p += v >> 24;
        i += 2;
    }
    return static_cast<size_t>(p - out);
}

// Runs a converter that writes into a buffer of `room` bytes with `out` as the buffer.
template <class Convert>
bool ConvertInto(std::string& out, size_t room, Convert convert) {
    out.resize(room);
    const std::optional<size_t> length = convert(out.data());
    if (length) out.resize(*length);
    return length.has_value();
}

bool DecodePairs(std::string_view bytes, std::string& out) {
    return ConvertInto(out, DecodedRoom(bytes), [&](char* p) { return DecodePairs(bytes, p); });
}

// The same for encoding: ASCII and characters of the basic plane alone.
bool EncodeBasicPlane(std::string_view utf8, std::string& out) {
    return ConvertInto(out, 2 * utf8.size(), [&](char* p) { return EncodeGbkPlain(utf8, p); });
}

}  // namespace

std::optional<size_t> EncodeGbkPlain(std::string_view utf8, char* out) {
    thread_local std::unique_ptr<BasicPlaneTable> table = std::make_unique<BasicPlaneTable>();
    char* p = out;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            *p++ = static_cast<char>(c);
            ++i;
            continue;
        }
        // A character of two or three UTF-8 bytes takes at most four in GB18030, so the room
        // of twice the text's bytes is never passed.
        const size_t length = Utf8Length(c);
        if ((length != 2 && length != 3) || i + length > utf8.size() ||
            !table->Put(utf8, i, length, p))
            return std::nullopt;
        i += length;
    }
    return static_cast<size_t>(p - out);
}

// Most cell texts are numbers: ASCII is the same in both encodings and needs no converter.
std::optional<std::string> DecodeGbk(std::string_view bytes) {
    if (IsAscii(bytes)) return std::string(bytes);
    std::string out;
    if (DecodePairs(bytes, out)) return out;
    return Decoder().Run(bytes, Converter::Invalid::Fail);
}

std::string DecodeGbkKeepingBytes(std::string_view bytes) {
    if (IsAscii(bytes)) return std::string(bytes);
    std::string out;
    if (DecodePairs(bytes, out)) return out;
    return Decoder().Run(bytes, Converter::Invalid::Keep).value_or(std::string());
}

void DecodeGbkKeepingBytesInto(std::string_view bytes, CellText& out) {
    if (char local[64]; DecodedRoom(bytes) <= sizeof local) {
        if (const std::optional<size_t> length = DecodePairs(bytes, local)) {
            out = std::string_view(local, *length);
            return;
        }
    }
    out = DecodeGbkKeepingBytes(bytes);
}

std::string EncodeGbk(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    std::string out;
    if (EncodeBasicPlane(utf8, out)) return out;
    out.clear();
    size_t start = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const int kept = KeptByteAt(utf8, i);
        if (kept < 0) continue;
        out += Encoder().Run(utf8.substr(start, i - start), Converter::Invalid::Drop).value_or("");
        out += static_cast<char>(kept);
        i += 2;
        start = i + 1;
    }
    out += Encoder().Run(utf8.substr(start), Converter::Invalid::Drop).value_or("");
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
