// Drawing files hold GBK bytes; in memory texts are UTF-8. GB18030 is a superset of GBK, so
// every GBK file decodes exactly and no character is lost on the way back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "document/cell_text.h"

namespace kandrel {

// GB18030 bytes -> UTF-8; nullopt when the bytes are not valid GB18030.
std::optional<std::string> DecodeGbk(std::string_view bytes);
// GB18030 bytes -> UTF-8, keeping every byte that starts no valid character as a kept-byte
// mark (U+DC80 + the byte's low seven bits, written as UTF-8 would write it) that EncodeGbk
// turns back into that byte: a text that is not all GB18030 survives a load and a save.
std::string DecodeGbkKeepingBytes(std::string_view bytes);
// The same into a cell's text, sparing a short text any allocation.
void DecodeGbkKeepingBytesInto(std::string_view bytes, CellText& out);
// UTF-8 -> GB18030 bytes; kept-byte marks become their bytes again; other invalid UTF-8
// sequences are dropped.
std::string EncodeGbk(std::string_view utf8);
// The same straight into `out`, which has room for twice the text's bytes, for the usual text
// of ASCII and basic-plane characters: the length written, or nothing (and `out` unfinished)
// for any other text, which EncodeGbk then takes.
std::optional<size_t> EncodeGbkPlain(std::string_view utf8, char* out);
// Encodes and cuts to at most maxBytes bytes without splitting a character.
std::string EncodeGbkLimited(std::string_view utf8, size_t maxBytes);

}  // namespace kandrel
