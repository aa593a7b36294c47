#pragma once
// Text <-> bytes helpers of the save format. Texts are UTF-8 std::strings.
// Hand-written because saves already on disk fix how a broken byte counts
// (one U+FFFD and one character per byte), where utfcpp's replace_invalid
// and iconv fold a broken sequence into one.
#include <cstdint>
#include <string>
#include <string_view>

namespace dl::utf8 {

// True when every byte is below 0x80.
bool IsAscii(std::string_view bytes);

// The text with every ill-formed UTF-8 sequence replaced by U+FFFD, the way a
// UTF-8 decoder reads arbitrary bytes. Valid text comes back unchanged.
std::string Sanitize(std::string_view bytes);

// One byte per character: ASCII characters as themselves, every other
// character (and every ill-formed byte) as '?'.
std::string ToAscii(std::string_view text);

// Byte length of the first `count` characters (code points) of the text; an
// ill-formed byte counts as one character, as Sanitize would make it one.
std::size_t PrefixBytes(std::string_view text, std::size_t count);

} // namespace dl::utf8
