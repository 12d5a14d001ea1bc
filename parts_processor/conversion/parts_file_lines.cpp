/*
 * Turns the bytes of a parts list into checked values in stages: the text is read and its line
 * ends settled, the lines that hold data are cut from it, and the mapped values of a row are
 * tested by type and name. Line ends come first because a lone LF does not end a line in the later
 * stage. RetainedPartsLines and CheckForValidData are thin forms of ForEachRetainedPartsLine and
 * CheckMappedValue, so each rule stands in one place. A refused value returns false with a
 * message, an unreadable file nullopt, while RemoveZeros throws on a bad entry.
 */
#include "parts_processor/conversion/parts_file_lines.h"

#include <filesystem>
#include <functional>
#include <system_error>

#include "parts_processor/core/processor_tools.h"
#include "platform/fs/paths.h"
#include "platform/vb/code_page.h"
#include "platform/vb/vb.h"

namespace tsst::parts_processor {

namespace stdfs = std::filesystem;

namespace {

std::string without(std::string_view s, char c) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s)
    if (ch != c) out += ch;
  return out;
}

std::string upper(const std::string& s) { return vb::UCase(s); }

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::optional<std::string> ReadPartsFileText(const std::string& path) {
  const auto mapped = fs::mapPath(path);
  if (!mapped) return std::nullopt;
  std::error_code ec;
  // canonical fails on a missing path and resolves links, so the type test below sees the target
  // itself. The test comes before the read because opening a pipe could block.
  const stdfs::path file = stdfs::canonical(*mapped, ec);
  if (ec || !stdfs::is_regular_file(stdfs::symlink_status(file, ec))) return std::nullopt;
  auto text = fs::readFile(file);
  if (!text) return std::nullopt;
  // One CR anywhere turns the rewrite off, so "a,1\nb,2\r\nc,3" keeps its lone LF and yields two
  // lines, not three.
  if (!text->empty() && text->find('\r') == std::string::npos) {
    std::string rewritten;
    rewritten.reserve(text->size() + text->size() / 16);
    for (char c : *text) {
      if (c == '\n') rewritten += '\r';
      rewritten += c;
    }
    // Rewritten only where the station writes: a list beside the program is read as it is.
    const auto mode = stdfs::status(file, ec).permissions();
    // When status fails, mode is not a usable set of permissions, hence the test of ec before
    // writing. The text returned has CR LF ends whether or not this write takes place.
    if (!ec && fs::mapPathForWriting(file.string())) fs::writeFileAtomic(file, rewritten, mode);
    *text = std::move(rewritten);
  }
  return text;
}

namespace {

// Only the space character counts as a blank; a tab stays. The result is a view into s and lives
// no longer than it.
std::string_view trimmedBlanks(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

bool allAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// True when the line, its commas deleted and its blanks trimmed, holds at least 2 characters.
// The first and last bytes that are neither comma nor blank bound what the trim keeps.
bool twoCharactersBesideCommas(std::string_view line) {
  const size_t b = line.find_first_not_of(" ,");
  if (b == std::string_view::npos) return false;
  const size_t e = line.find_last_not_of(" ,");
  size_t n = 0;
  for (size_t i = b; i <= e; ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    // UTF-8 continuation bytes (10xxxxxx) are skipped, so a character counts once, at its lead
    // byte: "\xC3\xBC," gives 1 and is dropped. A blank between two characters does count.
    if (c != ',' && (c & 0xC0) != 0x80 && ++n == 2) return true;
  }
  return false;
}

}  // namespace

void ForEachRetainedPartsLine(std::string_view text,
                              const std::function<void(std::string_view)>& each) {
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  // Both buffers are reused from line to line, and line may point into either, which is why a view
  // handed to each must not be kept.
  std::string decoded, kept;
  ForEachPartsLine(text, [&](std::string_view raw) {
    // Each line on its own, so that a list put together from two programs reads right. A line
    // of plain ASCII reads the same in either, and is taken as it stands.
    std::string_view line = raw;
    if (!allAscii(raw)) {
      decoded = vb::Utf8OrCp1252(raw);
      line = decoded;
    }
    // Trimming comes before the apostrophes go, so a blank that stood inside them stays: "' ab'"
    // becomes " ab".
    line = trimmedBlanks(line);
    if (line.find('\'') != std::string_view::npos) {
      kept = without(line, '\'');
      line = kept;
    }
    if (line.empty() || !twoCharactersBesideCommas(line)) return;
    each(line);
  });
}

std::vector<std::string> RetainedPartsLines(std::string_view text) {
  std::vector<std::string> lines;
  ForEachRetainedPartsLine(text, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

std::string PartsFileName(const std::string& fileTitle) {
  const std::string t = vb::Trim(fileTitle);
  // The size test asks for at least one character before the dot, so ".csv" stays whole. Any three
  // characters after the dot count as an extension: "v1.123" becomes "v1".
  if (t.size() > 4 && t[t.size() - 4] == '.') return t.substr(0, t.size() - 4);
  return t;
}

bool CheckForValidData(long column, long columnCount, const std::string& mainName,
                       const std::string& value, const std::string& dataType,
                       std::string& message, const std::string& userLabel) {
  std::optional<double> number;
  return CheckMappedValue({column, upper(mainName), upper(dataType), userLabel}, columnCount,
                          value, message, number);
}

// On success message is left untouched, and number is set only by a LONG or DOUBLE that passes;
// other types reach the PART test with number empty.
bool CheckMappedValue(const MappedValueCheck& field, long columnCount, const std::string& value,
                      std::string& message, std::optional<double>& number) {
  const long column = field.column;
  const std::string& type = field.upperType;
  const std::string& name = field.upperName;
  const std::string& userLabel = field.userLabel;
  number.reset();
  if (column > columnCount) {
    message = userLabel + " is mapped to column " + std::to_string(column) +
              ", but the column does not exist in this row. ";
    return false;
  }
  // Written only for a value that is refused: most lines of a long list pass.
  auto padded = [&] { return " " + std::to_string(column); };
  auto notNumber = [&] {
    return "The data in column " + padded() + " for " + userLabel +
           " can not be evaluated as a number. ";
  };
  if (type == "LONG") {
    const auto v = EntryNumber(value);
    if (!v) {
      message = notNumber();
      return false;
    }
    // The sign is tested after rounding, so -0.5 rounds to 0 and passes. number still receives the
    // unrounded value.
    if (vb::CLng(*v) < 0) {
      message = "The data in column " + padded() + " for " + userLabel + " must be >=0. ";
      return false;
    }
    number = v;
    return true;
  }
  if (type == "DOUBLE") {
    const auto v = EntryNumber(value);
    if (!v) {
      message = notNumber();
      return false;
    }
    // Zero is refused for these two names but allowed for THICKNESS; a DOUBLE of another name may
    // even be negative.
    if ((name == "WIDTH" || name == "LENGTH") && !(*v > 0)) {
      message = "The data in column " + padded() + " for " + userLabel + " must be > 0. ";
      return false;
    }
    if (name == "THICKNESS" && *v < 0) {
      message = "The data in column " + padded() + " for " + userLabel + " must be >= 0. ";
      return false;
    }
    number = v;
    return true;
  }
  if (name == "PART" && value.empty()) {
    message = "There was no " + userLabel + " data in column " + padded() + ". ";
    return false;
  }
  return true;
}

LengthConversion LengthConversionFor(int option) {
  if (option == 1) return {25.4, 3};
  if (option == 2) return {1 / 25.4, 4};
  // Every other option keeps the size but still carries 6 decimals for rounding: 12.3456789
  // becomes 12.345679.
  return {1, 6};
}

std::string RemoveZeros(const std::string& list) {
  // A single entry returns before it is read as a number, so "0" stays and "x" does not throw.
  if (list.find('|') == std::string::npos) return list;
  std::string out;
  size_t start = 0;
  while (true) {
    const size_t bar = list.find('|', start);
    const std::string piece =
        list.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    const auto v = EntryNumber(piece);
    if (!v) throw vb::Error(13, "Type mismatch");
    // The entry's own text is kept, not its number. "0|2.5|0|1" builds "2.5|1|", and the last bar
    // is cut below; "0|0" builds nothing, hence the empty test there.
    if (*v != 0) out += piece + "|";
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

}  // namespace tsst::parts_processor
