#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The encodings a text file of this program may come in, as the core sees them: UTF-8 and the
// Windows-1252 of a file written on Windows. The system's own code page is the platform's.
namespace velmaro {

// Strictly valid UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// The length of the valid UTF-8 sequence starting at `pos` (within `bytes`), or 0 when none
// starts there: no overlong forms, no surrogates, nothing past U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t pos);

// The file's bytes as text where the system code page is UTF-8, without a leading byte-order
// mark: unchanged when they are valid UTF-8. Otherwise each line that is no valid UTF-8 is taken
// for one written on Windows, so that every byte comes back as the character it was written as
// instead of being lost to U+FFFD, and the lines that are valid UTF-8 stay as they are. The five
// bytes that Windows-1252 leaves undefined become the control characters of the same value.
std::string Utf8OrWindows1252(std::string bytes);

} // namespace velmaro
