#pragma once
// The stock length and trim cut that the LOAD keypads of the main and work-order screens and the
// batch screens offer one another through the settings store ("StockLen" and "Trim", section
// "Settings"). They are kept in inches whatever the display unit, so that a length typed in
// millimetres on one screen is the same length on the others; beside each value its unit mark
// ("StockLenUnit", "TrimUnit") holds "in".
//
// A value without the mark was left by an older station, whose LOAD keypads kept the text as
// typed in the display unit and whose batch screens kept inches. The two agree on an inch
// display only, and which screen wrote last cannot be told, so each reader takes such a value as
// it always took it: a LOAD keypad shows the text, a batch screen reads inches.
#include <string>

namespace tsst {

class Services;

inline constexpr char kStockLenKey[] = "StockLen";
inline constexpr char kTrimKey[] = "Trim";

class LoadLengths {
 public:
  explicit LoadLengths(const Services& services) : services_(services) {}

  // What a LOAD keypad's box offers: the stored text on an inch display (as typed there, or the
  // inches a batch screen wrote), the stored inches in millimetres on a millimetre display, and
  // an unmarked value's text as it stands (the default text when nothing is stored).
  std::string KeypadText(const char* key, const char* defaultText) const;
  // A LOAD keypad's GO: on an inch display the text as typed (its leading number is the inches),
  // on a millimetre display the number of the text in inches; marked either way.
  void SaveTyped(const char* key, const std::string& typed) const;

  // The batch screens' reading and writing, in inches.
  double Inches(const char* key, double defaultInches) const;
  void SaveInches(const char* key, double inches) const;

 private:
  // Display units per inch; 1 on an inch display (and while no factor has been worked out).
  double unitsPerInch() const;
  void mark(const char* key) const;
  bool marked(const char* key) const;

  const Services& services_;
};

}  // namespace tsst
