#pragma once
// Offsets.ini and the rules of the offset presets that need no screen: preset numbers, the
// captions, the value of an offset text, which presets can be chosen and when DEFINE works.
//
// Page p (0-based) holds positions 0 to 11; the preset at position i has the number
// p * 12 + i + 1, and number 0 is NONE, which has a picture only.
#include <memory>
#include <string>

namespace tsst {
class IniFile;
}

namespace tsst::presets {

inline constexpr int kPresetsPerPage = 12;

int PresetNumber(int page, int position);
// "Page Number 3" for page 2.
std::string PageNumberCaption(int page);
// The page's name, or "Page 3 Name" for page 2 when it has none.
std::string PageNameCaption(int page, const std::string& name);
// The caption under a picture: "label (offset)"; empty when the offset is empty.
std::string PresetCaption(const std::string& label, const std::string& offset);
// The value of an offset as typed: the number it begins with, 0 when none.
double OffsetValue(const std::string& offset);
// A preset can be chosen only when its offset is set and not 0.
bool CanChoose(const std::string& offset);
// The Offset buttons' caption: label, CR LF, "Offset =" and the offset text as stored.
std::string ChoiceCaption(const std::string& label, const std::string& valueText);

// One page of Offsets.ini as read once for showing it.
struct PresetEntry {
  std::string image, label, offset;
};

// The file itself, read and written key by key (every write reaches the disk before it
// answers). A value with CR, LF or NUL is refused: it would add keys of its own.
class OffsetsIni {
 public:
  explicit OffsetsIni(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }

  // A snapshot of the file, for reading a whole page in one pass.
  class Snapshot {
   public:
    explicit Snapshot(const std::string& path);
    ~Snapshot();
    std::string PageName(int page) const;
    PresetEntry Preset(int number) const;
    std::string ZeroImage() const;

   private:
    std::unique_ptr<IniFile> ini_;
  };
  Snapshot read() const { return Snapshot(path_); }

  bool WritePageName(int page, const std::string& name) const;
  bool WriteZeroImage(const std::string& path) const;
  // Image, Offset and Label, in that order; false when any of them was refused.
  bool WritePreset(int number, const PresetEntry& entry) const;

  // DEFINE's rule: an empty "AllowEdit" is written "Yes" and taken; DEFINE works only when the
  // value is YES in any mix of cases.
  bool AllowEdit() const;

 private:
  std::string path_;
};

}  // namespace tsst::presets
