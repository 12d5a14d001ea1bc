#pragma once
// The panel of entries for one part line, hosted by the manual-creation screen (Seq_Num at the
// bottom of the left column) and by the add-parts dialog (Seq_Num at the top): the text entries,
// the part and material combos, the accessory ticks and the user-field grid, under the same
// names on both. The panel holds the controls and their wiring; the rules are PartLineCheck
// (the checks), KnownNames (the names) and the field mapping's rows.
//
// Procedures that trap their errors show "Error: n, desc, src" and end at the failing step:
// CheckData, SetUpForCriteria, GetMappingRS, the two user-field grid procedures and the combo
// fills. EnableOptions traps nothing: its host reports.
#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "parts_processor/editing/entry_check.h"
#include "platform/db/database.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace tsst::ui {
class Grid;
}

namespace tsst::parts_processor {

class KnownNames;
class cPLPPart;
class ProcessorSettings;

class PartEntryPanel : public QWidget {
  Q_OBJECT
 public:
  // The user fields UF_1 to UF_n a line carries (the processor's UserFieldCount).
  static constexpr int kUserFieldCount = 20;
  // The grid's design size (twips), its largest size until a host records another.
  static constexpr double kGridDesignWidth = 4455, kGridDesignHeight = 3735;

  PartEntryPanel(EntryVariant variant, const ProcessorSettings& settings,
                 QWidget* parent = nullptr);
  ~PartEntryPanel() override;
  EntryVariant variant() const { return check_.variant(); }

  // The field mapping: every tblPartsFileMapping row in IDNum order, kept detached. The dialog
  // reads it from its PLPDef connection; the manual screen hands over its own.
  void GetMappingRS(const std::shared_ptr<db::Connection>& settingsConnection);
  void setMappingRecordset(db::Recordset rows) { mapping_ = std::move(rows); }
  db::Recordset& MappingRecordset() { return mapping_; }

  // Dialog: labels the entries from the mapping and hides the ones not offered.
  void SetUpForCriteria();
  // Gives an entry's label the mapping's text, its type shrunk until the text stands whole in
  // the label's place: the operator names the fields, so a label may run longer than designed.
  static void LabelEntry(QLabel* label, const std::string& text);
  bool ThicknessShown() const { return thicknessShown_; }
  // Manual screen: hides the accessory entries the settings switch off (emptied, unticked) and
  // shows saveAndOpen (may be null) exactly while the processor is embedded.
  void EnableOptions(QWidget* saveAndOpen);

  // Checks the line; isError comes back false only when every check passed (the operator has
  // been told why otherwise). values() then holds the line's numbers.
  void CheckData(bool& isError);
  const PartLineValues& values() const { return values_; }
  // Copies into part what every part line takes from the entries as typed: the scribes and
  // space balls (trimmed), the three check boxes and the user fields 1 to userFields whose
  // rows are shown (trimmed).
  void FillPartEntries(cPLPPart& part, int userFields) const;

  // The user-field grid: every row built, then the offered rows shown and the grid sized.
  void InitializeUserFieldGrid();
  void SetUserFieldsToShow();
  double UserFieldGridMaxWidth() const { return gridMaxWidth_; }
  double UserFieldGridMaxHeight() const { return gridMaxHeight_; }
  // Records the grid's present size as its largest.
  void recordUserFieldGridMaxSize();

  // The sorted combos: filled from the names read (entry 0 selected), and checked after a line
  // (a match in any letter case selects the entry, else the trimmed text takes its sorted place).
  void LoadPartCombo(const KnownNames& names);
  void LoadMaterialCombo(const KnownNames& names);
  void CheckForCmboNewPart();
  void CheckForCmboNewMaterial();

  // The part line's keyboard order, first to last, as the widgets that take the focus (the
  // user-field grid's view, not the grid): each screen's own, with the host's keys where its
  // design puts them, right after the ticks (the dialog's Add and Done, the manual screen's field
  // button).
  std::vector<QWidget*> keyboardOrder(const std::vector<QWidget*>& hostKeys = {}) const;
  // Sets that order. The host's keys, like the ticks, take the focus from the keyboard only: a
  // press on one leaves the caret in the entry it was in.
  void setKeyboardOrder(const std::vector<QWidget*>& hostKeys);

  QLineEdit *txtSeqNum, *txtQuantity, *txtThickness, *txtWidth, *txtLength, *txtScribes,
      *txtSpaceBalls;
  QComboBox *cmboPart, *cmboMaterial;
  QCheckBox *chkPocketHoles, *chkPanel, *chkB_Grade;
  QLabel *lblSeqNum, *Label1, *Label3;
  std::array<QLabel*, 7> Label2{};
  std::array<QLabel*, 2> Label4{};  // the list examples (manual screen only)
  ui::Grid* fgUserFieldEntries;

 private:
  void loadCombo(QComboBox* box, std::vector<std::string>& entries,
                 const std::optional<std::vector<std::string>>& names);
  void checkCombo(QComboBox* box, std::vector<std::string>& entries);

  const ProcessorSettings& settings_;
  PartLineCheck check_;
  db::Recordset mapping_;
  bool thicknessShown_ = true;
  PartLineValues values_;
  double gridMaxWidth_ = kGridDesignWidth, gridMaxHeight_ = kGridDesignHeight;
  std::vector<std::string> partEntries_, materialEntries_;
};

// One field-mapping row as the panel reads it: its display label (a row without one reads as
// the empty text) and whether it is offered for manual entry.
struct MappingField {
  std::string label;
  bool manual = false;
};
// Looks mainName up in the mapping rows (in any letter case) and clears the filter again;
// error 3021 when there is no such row.
MappingField LookUpField(db::Recordset& mapping, const std::string& mainName);

}  // namespace tsst::parts_processor
