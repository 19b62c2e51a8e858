#include "core/text_encoding.h"

#include <algorithm>
#include <cstddef>

namespace velmaro {

std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (bytes.size() - pos < length)
        return 0;
    if (byte(pos + 1) < low || byte(pos + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(pos + i) < 0x80 || byte(pos + i) > 0xBF)
            return 0;
    return length;
}

namespace {

// Windows-1252's characters for the bytes 0x80 to 0x9F; the five it leaves undefined keep
// their value, as Windows itself decodes them.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void appendUtf8(std::string& text, char16_t c)
{
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendWindows1252(std::string& text, std::string_view bytes)
{
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        appendUtf8(text, c >= 0x80 && c < 0xA0 ? kWindows1252High[c - 0x80] : char16_t{c});
    }
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

} // namespace

bool IsValidUtf8(std::string_view bytes)
{
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t length = Utf8SequenceLength(bytes, pos);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

std::string Utf8OrWindows1252(std::string bytes)
{
    // An editor's byte-order mark says UTF-8; left in place, it would spoil the first count.
    if (std::string_view(bytes).starts_with(kUtf8Bom))
        bytes.erase(0, kUtf8Bom.size());
    if (IsValidUtf8(bytes))
        return bytes;
    // Line by line: a stray byte, or a character cut off at the end of a file written only in
    // part, must not turn every umlaut of the other lines into two characters for good.
    const std::string_view all(bytes);
    // Room for the most it can take, every byte past ASCII becoming three, so that the text is
    // not copied over and over as it grows.
    const auto high = std::count_if(all.begin(), all.end(),
                                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    std::string text;
    text.reserve(all.size() + 2 * static_cast<std::size_t>(high));
    for (std::size_t pos = 0; pos < all.size();) {
        const std::size_t end = std::min(all.find_first_of("\r\n", pos), all.size());
        const std::string_view line = all.substr(pos, end - pos);
        if (IsValidUtf8(line))
            text += line;
        else
            appendWindows1252(text, line);
        if (end < all.size())
            text += all[end];
        pos = end + 1;
    }
    return text;
}

} // namespace velmaro
