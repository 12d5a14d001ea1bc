#pragma once
// The checks of one part line before it is added, for both entry panels: the add-parts dialog
// and the manual-creation screen. One table of steps per variant, run in order; the first
// failing step ends the check with its message. Passed steps rewrite their entries (a whole
// number in plain digits, an empty manual Thickness "0", a switched-off list emptied, a
// switched-off tick cleared), so what the reader converts afterwards is what was checked.
#include <optional>
#include <string>

namespace tsst::parts_processor {

enum class EntryVariant { AddPartsDialog, ManualScreen };

// The panel's entries as the check sees them (texts as typed) and rewrites them.
struct PartLineEntries {
  std::string seqNum, quantity = "1", thickness, width, length, part, material, scribes,
      spaceBalls;
  bool pocketHoles = false, panel = false, bGrade = false;
  // Whether the part and material boxes show (the manual screen checks them only then).
  bool partShown = true, materialShown = true;
};

// The captions of the labels: lblSeqNum, Label1, Label2(0) to Label2(4).
struct PartLineLabels {
  std::string seqNum = "Seq_Num", quantity = "Quantity", thickness = "Thickness",
              width = "Width", length = "Length", part = "Part", material = "Material";
};

// The processor's settings in force and, for the dialog, whether Thickness is offered.
struct PartLineRules {
  bool thicknessShown = true;
  bool scribesEnabled = false, spaceBallsEnabled = false, pocketHolesEnabled = false;
  bool panelsAllowed = false, bGradeAllowed = false;
};

// The numbers of a line that passed.
struct PartLineValues {
  long seqNum = 0, quantity = 0;
  double thickness = 0, width = 0, length = 0;
};

class PartLineCheck {
 public:
  explicit PartLineCheck(EntryVariant variant) : variant_(variant) {}
  EntryVariant variant() const { return variant_; }

  // nullopt: the line passes. Otherwise the message to show (the first failed check, or
  // "Error: n, desc, src" for an unexpected error); an empty message means the fault was shown
  // already.
  std::optional<std::string> Check(PartLineEntries& entries, const PartLineLabels& labels,
                                   const PartLineRules& rules, PartLineValues& values) const;

 private:
  EntryVariant variant_;
};

}  // namespace tsst::parts_processor
