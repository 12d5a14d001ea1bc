/*
 * Turns text into the filled rectangles of a Code 39 bar code. Code39Bars walks the text from left
 * to right, gets each character's wide and narrow elements from Code39Pattern and moves a running
 * x position past bars and spaces alike, keeping only the bars. A character without a pattern
 * still moves the position by a whole symbol, so what follows stays on the same grid.
 */
#include "platform/printing/code39.h"

namespace tsst::printing {

namespace {

// The count is 6 x 1 + 3 x 3 + 1 = 16 narrow modules, so "*A1*" with a narrow module of 22 twips
// takes 4 x 16 x 22 = 1408.
constexpr int kSymbolModules = 16;  // 6 narrow + 3 wide of 3, and the gap after it

struct Symbol {
  char c;
  const char* wide;  // b s b s b s b s b, '1' where wide
};

constexpr Symbol kSymbols[] = {
    {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"},
    {'4', "000110001"}, {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"},
    {'8', "100100100"}, {'9', "001100100"}, {'A', "100001001"}, {'B', "001001001"},
    {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"}, {'F', "001011000"},
    {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
    {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"},
    {'O', "100010010"}, {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"},
    {'S', "001000110"}, {'T', "000010110"}, {'U', "110000001"}, {'V', "011000001"},
    {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"}, {'Z', "011010000"},
    {'-', "010000101"}, {'.', "110000100"}, {',', "011000100"}, {'*', "010010100"},
    {'$', "010101000"}, {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"},
};

}  // namespace

std::optional<std::string> Code39Pattern(char c) {
  // The match is exact, so a lower-case letter finds nothing even where its capital is in the
  // table.
  for (const Symbol& s : kSymbols)
    if (s.c == c) return std::string(s.wide);
  return std::nullopt;
}

std::vector<Bar> Code39Bars(const std::string& text, double x, double y, double narrow, double height,
                            double* width) {
  std::vector<Bar> bars;
  double at = x;
  for (char c : text) {
    const auto pattern = Code39Pattern(c);
    if (!pattern) {
      at += kSymbolModules * narrow;
      continue;
    }
    for (size_t i = 0; i < pattern->size(); ++i) {
      const double w = (*pattern)[i] == '1' ? 3 * narrow : narrow;
      // Elements alternate from a bar at index 0, so even indexes are drawn and odd ones only move
      // the position.
      if (i % 2 == 0) bars.push_back(Bar{at, y, w, height});
      at += w;
    }
    at += narrow;
  }
  // The width counts the gap after the last symbol too; an empty text gives 0.
  if (width) *width = at - x;
  return bars;
}

}  // namespace tsst::printing
