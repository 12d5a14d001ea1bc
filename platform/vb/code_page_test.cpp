// Texts from files in the Windows code page or in UTF-8.
#include "platform/vb/code_page.h"

#include <gtest/gtest.h>

namespace vb {
namespace {

TEST(CodePage, WindowsBytesBecomeTheCharactersTheyStandFor) {
  // The euro sign and a typographic quote from the page's own range, Latin-1 above it, an
  // unassigned code kept as its own value, ASCII untouched.
  EXPECT_EQ(FromCp1252("\x80 M\xFCller \x93x\x94 \x81 a"),
            "\xE2\x82\xAC M\xC3\xBCller \xE2\x80\x9Cx\xE2\x80\x9D \xC2\x81 a");
  EXPECT_EQ(FromCp1252(""), "");
}

TEST(CodePage, OnlyWellFormedUtf8IsKeptAsItIs) {
  struct Case {
    const char* bytes;
    bool utf8;
  } cases[] = {
      {"", true},
      {"plain, 12.5", true},
      {"M\xC3\xBCller \xE2\x82\xAC \xF0\x9F\x98\x80", true},
      {"\xEF\xBB\xBFPart", true},       // a byte-order mark is UTF-8 too
      {"M\xFCller", false},             // the Windows code page's u-umlaut
      {"\xC3", false},                  // cut short
      {"\xE2\x82", false},              // cut short
      {"\xC0\xAF", false},              // overlong
      {"\xE0\x80\xAF", false},          // overlong
      {"\xED\xA0\x80", false},          // a surrogate
      {"\xF4\x90\x80\x80", false},      // beyond U+10FFFF
      {"\xC3\xBC\x80", false},          // a stray continuation byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsUtf8(c.bytes), c.utf8) << c.bytes;
    EXPECT_EQ(Utf8OrCp1252(c.bytes), c.utf8 ? std::string(c.bytes) : FromCp1252(c.bytes))
        << c.bytes;
  }
}

}  // namespace
}  // namespace vb
