// Drawing files hold GBK bytes; in memory texts are UTF-8. GB18030 is a superset of GBK, so
// every GBK file decodes exactly and no character is lost on the way back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kandrel {

// GB18030 bytes -> UTF-8; nullopt when the bytes are not valid GB18030.
std::optional<std::string> DecodeGbk(std::string_view bytes);
// UTF-8 -> GB18030 bytes; invalid UTF-8 sequences are dropped.
std::string EncodeGbk(std::string_view utf8);
// Encodes and cuts to at most maxBytes bytes without splitting a character.
std::string EncodeGbkLimited(std::string_view utf8, size_t maxBytes);

}  // namespace kandrel
