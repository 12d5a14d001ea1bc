#pragma once
// Text files as the Windows programs around the station write them: in the Windows code page
// (1252), or in UTF-8. The station keeps its texts in UTF-8.
#include <string>
#include <string_view>

namespace vb {

// Bytes in the Windows code page turned into UTF-8: 0x80 to 0x9F are the code page's own
// characters (the euro sign, typographic quotes, ...), the rest of the upper half is Latin-1.
// The five codes the page leaves unassigned keep their own value.
std::string FromCp1252(std::string_view bytes);

// True when the bytes are well-formed UTF-8 (no overlong form, no surrogate, nothing beyond
// U+10FFFF, no sequence cut short). Plain ASCII is.
bool IsUtf8(std::string_view bytes);

// The bytes as UTF-8: kept when they already are, else read in the Windows code page.
std::string Utf8OrCp1252(std::string_view bytes);

}  // namespace vb
