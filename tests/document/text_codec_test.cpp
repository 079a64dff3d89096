// The per-character tables against the converter they learn from: a text with one byte the
// tables cannot take goes through the converter whole, so the same text with and without that
// byte shows whether both ways agree.
#include <gtest/gtest.h>

#include <string>

#include "document/text_codec.h"

namespace kandrel {
namespace {

// Every two-byte GB18030 code, with ASCII between some of them.
std::string EveryPair() {
    std::string bytes;
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            bytes += static_cast<char>(lead);
            bytes += static_cast<char>(trail);
            if (trail % 37 == 0) bytes += "a1";
        }
    return bytes;
}

TEST(TextCodec, TablesAgreeWithTheConverterOnEveryPair) {
    const std::string pairs = EveryPair();
    const std::string viaTable = DecodeGbkKeepingBytes(pairs);
    // 0xFF starts no character: the converter decodes this text whole and keeps the byte.
    const std::string viaConverter = DecodeGbkKeepingBytes(pairs + "\xff");
    EXPECT_EQ(viaTable + "\xed\xb3\xbf", viaConverter);
    EXPECT_EQ(DecodeGbk(pairs), viaTable);

    // Back: a kept-byte mark sends the text through the converter.
    const std::string encoded = EncodeGbk(viaTable);
    EXPECT_EQ(EncodeGbk(viaTable + "\xed\xb3\xbf"), encoded + "\xff");
    EXPECT_EQ(encoded, pairs);
}

// Texts the tables hand over to the converter part way through decode as the converter alone
// does, whatever the tables learnt before.
TEST(TextCodec, TextsBeyondTheTablesKeepTheConverterResult) {
    const struct {
        std::string gbk;
        std::string utf8;
    } cases[] = {
        {"\xc3\xc5\x81\x30\x81\x30", "门\xc2\x80"},         // a four-byte character
        {"\xc3\xc5\x95\x32\x82\x36", "门\xf0\xa0\x80\x80"},  // 𠀀, beyond the basic plane
        {"\xc3\xc5\x81", "门\xed\xb2\x81"},                 // a lead byte at the end
        {"\xc3\xc5\x81\x7f", "门\xed\xb2\x81\x7f"},         // a pair that is no character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeGbkKeepingBytes(c.gbk), c.utf8);
        EXPECT_EQ(EncodeGbk(c.utf8), c.gbk);
    }
    EXPECT_FALSE(DecodeGbk("\xc3\xc5\x81"));
}

}  // namespace
}  // namespace kandrel
