#pragma once
// Reading an outside parts list for the conversion: its line ends, the lines kept, the file name
// its rows carry, the check of one mapped value, the length options and the zero entries of a
// scribe list.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tsst::parts_processor {

// Reads the list whole as bytes. A list that holds no carriage return has each line feed
// rewritten as carriage return and line feed on disk, so that its lines can be told apart. Only
// a regular file (a link is followed to its file) is read or rewritten; the rewrite replaces it
// atomically in its own folder and keeps its mode. nullopt when the path names no regular file
// or the file cannot be read; a rewrite that fails leaves the file as it was and the text is
// still read with the rewritten line ends.
std::optional<std::string> ReadPartsFileText(const std::string& path);

// The lines of a list that hold data, in UTF-8: a line ends at CR LF or a lone CR (a lone LF
// stays in the line, a last line without an end counts); a byte-order mark before the first
// line is dropped, and a line that is not UTF-8 is read in the Windows code page; each is
// trimmed of blanks and its apostrophes deleted; empty lines and lines with fewer than 2
// characters once commas are deleted and blanks trimmed are dropped, whatever the delimiter.
std::vector<std::string> RetainedPartsLines(std::string_view text);
// The same lines handed one at a time, each valid only during its call: a long list is read
// without a string of its own for every line.
void ForEachRetainedPartsLine(std::string_view text,
                              const std::function<void(std::string_view)>& each);

// The title trimmed, without a three-letter extension ("Order12.csv" -> "Order12"); another
// extension stays.
std::string PartsFileName(const std::string& fileTitle);

// Checks one mapped value of one line; on false, message holds the reason (ending in a blank).
bool CheckForValidData(long column, long columnCount, const std::string& mainName,
                       const std::string& value, const std::string& dataType,
                       std::string& message, const std::string& userLabel);

// One mapped field as CheckForValidData sees it, its name and type upper-cased once for a whole
// list.
struct MappedValueCheck {
  long column;
  std::string upperName;
  std::string upperType;
  std::string userLabel;
};
// CheckForValidData for a prepared field; number holds the value read as a number when the
// check read one (a LONG or DOUBLE field that passed), so that it need not be read again.
bool CheckMappedValue(const MappedValueCheck& field, long columnCount, const std::string& value,
                      std::string& message, std::optional<double>& number);

// The length option of a conversion: 0 none, 1 inches to mm, 2 mm to inches.
struct LengthConversion {
  double factor;
  int decimals;
};
LengthConversion LengthConversionFor(int option);

// The list without its zero entries; a list of one entry is returned unchanged. An entry that
// is not a number raises Error 13 (type mismatch).
std::string RemoveZeros(const std::string& list);

}  // namespace tsst::parts_processor
