#pragma once
// The rules of the quick manual parts editor's four entry fields without a window: which field
// keys go to, the one-shot SHIFT and CAPS, the overwrite a double-click arms, what each key of
// its touch keyboard sends, and the colour cycle of the active field's highlight bar.
// Colours are Windows colour values (0x00BBGGRR).
#include <array>
#include <cstdint>
#include <string>

namespace tsst::cutlist_run {

inline constexpr uint32_t kFieldColour = 0x000040;      // RGB(64, 0, 0)
inline constexpr uint32_t kOverwriteColour = 0x808000;  // teal, RGB(0, 128, 128)
inline constexpr uint32_t kBarDesignColour = 0x00C000;  // RGB(0, 192, 0)
inline constexpr char kBackSpaceKey = 8;

// One key of the touch keyboard: its control (name, index or -1), its caption, the character
// it sends (0: none) and its row (0 to 4).
struct ManualKey {
  const char* name;
  int index;
  const char* caption;
  char sends;
  int row;
};
// The 45 keys, row by row, left to right.
const std::array<ManualKey, 45>& ManualKeyboard();
// A letter key's caption with CAPS on or off; other keys keep theirs.
std::string ManualKeyCaption(const ManualKey& key, bool capsOn);

class ManualPartKeys {
 public:
  enum Field { FileName = 0, CutLength = 1, Qty = 2, Desc = 3 };

  // A key into the active field. True when the error label is to be cleared (every key but a
  // BACKSPACE on an empty field).
  bool SendAKey(char key);
  // A click on a field or its title; a double-click also arms the overwrite.
  void Select(int field);
  void SelectOverwrite(int field);
  // TAB: the field after the active one, wrapping to the file name.
  void Tab() { Select((active_ + 1) % 4); }
  // No field highlighted, no overwrite; the active field stays.
  void DeselectAll();
  void ToggleCaps() { capsOn_ = !capsOn_; }
  void Shift() { shiftOn_ = true; }
  // One step of the highlight pulse: the active bar's new colour.
  uint32_t Pulse();

  int ActiveField() const { return active_; }
  bool OverwriteMode() const { return overwrite_; }
  bool ShiftOn() const { return shiftOn_; }
  bool CapsOn() const { return capsOn_; }
  int PulseStep() const { return pulseStep_; }
  const std::string& Text(int field) const { return text_[field]; }
  void SetText(int field, const std::string& text) { text_[field] = text; }
  uint32_t FieldColour(int field) const;
  bool BarShown(int field) const { return barShown_[field]; }
  uint32_t BarColour(int field) const { return barColour_[field]; }

 private:
  int active_ = FileName;
  bool overwrite_ = false;
  bool shiftOn_ = false;
  bool capsOn_ = false;
  int pulseStep_ = 0;
  int tealField_ = -1;  // the field shown teal, -1: none
  std::array<std::string, 4> text_{};
  std::array<bool, 4> barShown_{true, false, false, false};
  std::array<uint32_t, 4> barColour_{kBarDesignColour, kBarDesignColour, kBarDesignColour,
                                     kBarDesignColour};
};

}  // namespace tsst::cutlist_run
