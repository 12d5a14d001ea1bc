#include "parts_processor/editing/entry_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include "parts_processor/core/processor_settings.h"
#include "parts_processor/core/processor_tools.h"
#include "parts_processor/editing/known_names.h"
#include "parts_processor/editing/plp_part.h"
#include "platform/msgbox/msgbox.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/vb/vb.h"

namespace tsst::parts_processor {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& t) { return t.toStdString(); }

// Runs one procedure under its own trap: an error is shown and ends it.
template <typename F>
void trapped(F&& step) {
  try {
    step();
  } catch (const vb::Error& e) {
    MsgBox(e.report("Error: "));
  } catch (const std::exception& e) {
    MsgBox(vb::Error(5, e.what()).report("Error: "));
  }
}

// Design places (twips). Left column: labels right-aligned before their entries; right
// column likewise; the ticks in a row below; the user-field grid to the right.
constexpr double kRow = 420, kTop = 120, kEntryH = 315;
constexpr double kLabelL = 60, kLabelW = 2000, kEntryL = 2120, kEntryW = 1200;
constexpr double kLabel2L = 3440, kLabel2W = 1300, kEntry2L = 4800, kEntry2W = 2400;
constexpr double kExampleL = 7260, kExampleW = 700;
constexpr double kGridL = 8100;

ui::TwRect labelAt(int row) { return {kLabelL, kTop + row * kRow, kLabelW, kEntryH}; }
ui::TwRect entryAt(int row) { return {kEntryL, kTop + row * kRow, kEntryW, kEntryH}; }
ui::TwRect label2At(int row) { return {kLabel2L, kTop + row * kRow, kLabel2W, kEntryH}; }
ui::TwRect entry2At(int row) { return {kEntry2L, kTop + row * kRow, kEntry2W, kEntryH}; }

}  // namespace

MappingField LookUpField(db::Recordset& mapping, const std::string& mainName) {
  mapping.setFilter({{"MainName", db::Op::Eq, mainName}});
  if (mapping.eof()) {
    mapping.clearFilter();
    throw vb::Error(db::kErrNoCurrentRecord,
                    "Either BOF or EOF is True, or the current record has been deleted. "
                    "Requested operation requires a current record.",
                    db::kErrSource);
  }
  MappingField f;
  // A row without a label reads as the empty text rather than ending the procedure.
  f.label = mapping.value("UserLabel").toText();
  const db::Value& manual = mapping.value("ManualField");
  f.manual = !manual.isNull() && manual.toBool();
  mapping.clearFilter();
  return f;
}

PartEntryPanel::PartEntryPanel(EntryVariant variant, const ProcessorSettings& settings,
                               QWidget* parent)
    : QWidget(parent), settings_(settings), check_(variant) {
  setObjectName("PartEntryPanel");
  const bool dialog = variant == EntryVariant::AddPartsDialog;
  // The dialog puts Seq_Num at the top of the left column, the manual screen at its bottom.
  const int seqRow = dialog ? 0 : 4;
  const int first = dialog ? 1 : 0;
  using ui::Align;
  lblSeqNum = ui::addLabel(this, "lblSeqNum", "Seq_Num", labelAt(seqRow), Align::Right);
  txtSeqNum = ui::addTextBox(this, "txtSeqNum", "", entryAt(seqRow));
  Label1 = ui::addLabel(this, "Label1", "Quantity", labelAt(first), Align::Right);
  txtQuantity = ui::addTextBox(this, "txtQuantity", "1", entryAt(first));
  Label2[0] = ui::addLabel(this, ui::arrayName("Label2", 0), "Thickness", labelAt(first + 1),
                           Align::Right);
  txtThickness = ui::addTextBox(this, "txtThickness", "", entryAt(first + 1));
  Label2[1] = ui::addLabel(this, ui::arrayName("Label2", 1), "Width", labelAt(first + 2),
                           Align::Right);
  txtWidth = ui::addTextBox(this, "txtWidth", "", entryAt(first + 2));
  Label2[2] = ui::addLabel(this, ui::arrayName("Label2", 2), "Length", labelAt(first + 3),
                           Align::Right);
  txtLength = ui::addTextBox(this, "txtLength", "", entryAt(first + 3));

  Label2[4] = ui::addLabel(this, ui::arrayName("Label2", 4), "Part", label2At(0), Align::Right);
  cmboPart = ui::addEditCombo(this, "cmboPart", entry2At(0));
  Label2[3] = ui::addLabel(this, ui::arrayName("Label2", 3), "Material", label2At(1),
                           Align::Right);
  cmboMaterial = ui::addEditCombo(this, "cmboMaterial", entry2At(1));
  Label2[5] = ui::addLabel(this, ui::arrayName("Label2", 5), "Scribes", label2At(2),
                           Align::Right);
  txtScribes = ui::addTextBox(this, "txtScribes", "", entry2At(2));
  Label2[6] = ui::addLabel(this, ui::arrayName("Label2", 6), dialog ? "SPACE BALLS" : "Spaceballs",
                           label2At(3), Align::Right);
  txtSpaceBalls = ui::addTextBox(this, "txtSpaceBalls", "", entry2At(3));
  if (!dialog) {
    Label4[0] = ui::addLabel(this, ui::arrayName("Label4", 0), "3|4",
                             {kExampleL, kTop + 2 * kRow, kExampleW, kEntryH});
    Label4[1] = ui::addLabel(this, ui::arrayName("Label4", 1), "2|4|3",
                             {kExampleL, kTop + 3 * kRow, kExampleW, kEntryH});
  }

  const double tickTop = kTop + 5 * kRow + 60;
  chkPocketHoles = ui::addCheck(this, "chkPocketHoles", "POCKET HOLES", {kLabelL, tickTop, 1800, kEntryH});
  chkPanel = ui::addCheck(this, "chkPanel", "PANEL", {2400, tickTop, 1200, kEntryH});
  chkB_Grade = ui::addCheck(this, "chkB_Grade", dialog ? "B_GRADE" : "B GRADE",
                            {3900, tickTop, 1500, kEntryH});

  Label3 = ui::addLabel(this, "Label3", "User Fields", {kGridL, 0, 2000, 255});
  fgUserFieldEntries = ui::addGrid(this, "fgUserFieldEntries",
                                   {kGridL, 270, kGridDesignWidth, kGridDesignHeight});
  // Only the value column takes typing: column 0 is fixed and column 1 refuses edits.
  fgUserFieldEntries->setEditable(true);
  fgUserFieldEntries->BeforeEdit = [](int, int col, bool& cancel) { cancel = col != 2; };

  // Typing replaces an entry's text; Seq_Num keeps the caret where it lands.
  for (QLineEdit* box : {txtQuantity, txtThickness, txtWidth, txtLength, txtScribes, txtSpaceBalls})
    ui::selectAllOnFocus(box);

  const auto order = keyboardOrder();
  for (size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
  setMinimumSize(ui::twipsToPx(kGridL + kGridDesignWidth + 120),
                 ui::twipsToPx(270 + kGridDesignHeight + 120));
}

PartEntryPanel::~PartEntryPanel() = default;

std::vector<QWidget*> PartEntryPanel::keyboardOrder() const {
  const std::vector<QWidget*> entries = {txtQuantity, txtThickness, txtWidth,   txtLength,
                                         cmboPart,    cmboMaterial, txtScribes, txtSpaceBalls};
  std::vector<QWidget*> order;
  if (variant() == EntryVariant::AddPartsDialog) {
    // The entries, the ticks (the host's Add and Done follow), then Seq_Num and the grid.
    order = entries;
    for (QWidget* w : {static_cast<QWidget*>(chkPocketHoles), static_cast<QWidget*>(chkPanel),
                       static_cast<QWidget*>(chkB_Grade), static_cast<QWidget*>(txtSeqNum),
                       static_cast<QWidget*>(fgUserFieldEntries)})
      order.push_back(w);
  } else {
    // Seq_Num, the grid and the ticks (the host's field button follows) before the entries.
    order = {txtSeqNum, fgUserFieldEntries, chkPocketHoles, chkB_Grade, chkPanel};
    order.insert(order.end(), entries.begin(), entries.end());
  }
  return order;
}

void PartEntryPanel::GetMappingRS(const std::shared_ptr<db::Connection>& settingsConnection) {
  trapped([&] {
    mapping_ = db::Recordset();
    if (!settingsConnection || !settingsConnection->isOpen())
      throw vb::Error(db::kErrClosed, "Operation is not allowed when the object is closed.",
                      db::kErrSource);
    mapping_ = db::Recordset::openTable(settingsConnection, "tblPartsFileMapping", {},
                                        {{"IDNum", db::Direction::Asc}})
                   .disconnected();
  });
}

void PartEntryPanel::SetUpForCriteria() {
  trapped([&] {
    if (!settings_.BGradeAllowed()) chkB_Grade->hide();
    if (settings_.ScribesEnabled()) {
      LabelEntry(Label2[5], LookUpField(mapping_, "SCRIBES").label);
    } else {
      Label2[5]->hide();
      txtScribes->clear();
      txtScribes->hide();
    }
    if (!settings_.SpaceBallsEnabled()) {
      Label2[6]->hide();
      txtSpaceBalls->clear();
      txtSpaceBalls->hide();
    }
    if (!settings_.PocketHolesEnabled()) chkPocketHoles->hide();
    if (!settings_.PanelsAllowed()) chkPanel->hide();
    // The accessories' own captions are a little wider than their places in these faces.
    ui::fitCaption(Label2[6]);
    ui::fitCaption(chkPocketHoles);

    // A missing THICKNESS row is no error: the entry is then not offered.
    thicknessShown_ = false;
    mapping_.setFilter({{"MainName", db::Op::Eq, std::string("THICKNESS")}});
    const bool found = !mapping_.eof();
    mapping_.clearFilter();
    MappingField thickness;
    if (found) {
      thickness = LookUpField(mapping_, "THICKNESS");
      thicknessShown_ = thickness.manual;
    }
    if (thicknessShown_) {
      Label2[0]->show();
      txtThickness->show();
      LabelEntry(Label2[0], thickness.label);
    } else {
      Label2[0]->hide();
      txtThickness->hide();
      txtThickness->setText("0");
    }

    const MappingField seq = LookUpField(mapping_, "SEQ_NUM");
    LabelEntry(lblSeqNum, seq.label);
    if (seq.manual) {
      lblSeqNum->show();
      txtSeqNum->show();
    } else {
      lblSeqNum->hide();
      txtSeqNum->hide();
      txtSeqNum->setText("1");
    }
    LabelEntry(Label1, LookUpField(mapping_, "QUANTITY").label);
    LabelEntry(Label2[4], LookUpField(mapping_, "PART").label);
    LabelEntry(Label2[3], LookUpField(mapping_, "MATERIAL").label);
    LabelEntry(Label2[1], LookUpField(mapping_, "WIDTH").label);
    LabelEntry(Label2[2], LookUpField(mapping_, "LENGTH").label);
    mapping_.clearFilter();
  });
}

void PartEntryPanel::LabelEntry(QLabel* label, const std::string& text) {
  ui::setCaption(label, q(text));
  ui::fitCaption(label);
}

void PartEntryPanel::EnableOptions(QWidget* saveAndOpen) {
  if (!settings_.ScribesEnabled()) {
    txtScribes->clear();
    txtScribes->hide();
    Label2[5]->hide();
  }
  if (!settings_.SpaceBallsEnabled()) {
    txtSpaceBalls->clear();
    txtSpaceBalls->hide();
    Label2[6]->hide();
  }
  if (!settings_.PocketHolesEnabled()) {
    chkPocketHoles->setChecked(false);
    chkPocketHoles->hide();
  }
  if (!settings_.PanelsAllowed()) {
    chkPanel->setChecked(false);
    chkPanel->hide();
  }
  if (!settings_.BGradeAllowed()) {
    chkB_Grade->setChecked(false);
    chkB_Grade->hide();
  }
  if (saveAndOpen) saveAndOpen->setVisible(settings_.EmbeddedMode());
}

void PartEntryPanel::CheckData(bool& isError) {
  isError = true;
  trapped([&] {
    PartLineEntries e;
    e.seqNum = s(txtSeqNum->text());
    e.quantity = s(txtQuantity->text());
    e.thickness = s(txtThickness->text());
    e.width = s(txtWidth->text());
    e.length = s(txtLength->text());
    e.part = s(cmboPart->currentText());
    e.material = s(cmboMaterial->currentText());
    e.scribes = s(txtScribes->text());
    e.spaceBalls = s(txtSpaceBalls->text());
    e.pocketHoles = chkPocketHoles->isChecked();
    e.panel = chkPanel->isChecked();
    e.bGrade = chkB_Grade->isChecked();
    e.partShown = !cmboPart->isHidden();
    e.materialShown = !cmboMaterial->isHidden();
    PartLineLabels labels;
    labels.seqNum = s(ui::caption(lblSeqNum));
    labels.quantity = s(ui::caption(Label1));
    labels.thickness = s(ui::caption(Label2[0]));
    labels.width = s(ui::caption(Label2[1]));
    labels.length = s(ui::caption(Label2[2]));
    labels.part = s(ui::caption(Label2[4]));
    labels.material = s(ui::caption(Label2[3]));
    PartLineRules rules;
    rules.thicknessShown = thicknessShown_;
    rules.scribesEnabled = settings_.ScribesEnabled();
    rules.spaceBallsEnabled = settings_.SpaceBallsEnabled();
    rules.pocketHolesEnabled = settings_.PocketHolesEnabled();
    rules.panelsAllowed = settings_.PanelsAllowed();
    rules.bGradeAllowed = settings_.BGradeAllowed();

    PartLineValues values;
    const auto fault = check_.Check(e, labels, rules, values);
    // What the steps run have rewritten stays, passed or not.
    auto put = [](QLineEdit* box, const std::string& text) {
      if (s(box->text()) != text) box->setText(q(text));
    };
    put(txtSeqNum, e.seqNum);
    put(txtQuantity, e.quantity);
    put(txtThickness, e.thickness);
    put(txtScribes, e.scribes);
    put(txtSpaceBalls, e.spaceBalls);
    chkPocketHoles->setChecked(e.pocketHoles);
    chkPanel->setChecked(e.panel);
    chkB_Grade->setChecked(e.bGrade);
    if (fault) {
      // An empty message: the fault has been shown already.
      if (!fault->empty()) MsgBox(*fault);
      return;
    }
    values_ = values;
    isError = false;
  });
}

void PartEntryPanel::InitializeUserFieldGrid() {
  trapped([&] {
    ui::Grid& g = *fgUserFieldEntries;
    g.setCols(3);
    g.setFixedCols(1);
    g.setRows(kUserFieldCount + 1);
    g.setTextMatrix(0, 1, "Display Label");
    g.setColAlignment(2, ui::Grid::Align::LeftCenter);
    for (int i = 1; i <= kUserFieldCount; ++i) {
      const MappingField f = LookUpField(mapping_, "UF_" + std::to_string(i));
      g.setTextMatrix(i, 0, QString::number(i));
      g.setTextMatrix(i, 1, q(f.label));
      g.setTextMatrix(i, 2, "");
    }
    g.setColHidden(0, true);
    g.AutoSize(0, 2);
    if (g.ColWidth(2) < 2000) g.setColWidth(2, 2000);
  });
}

void PartEntryPanel::SetUserFieldsToShow() {
  trapped([&] {
    ui::Grid& g = *fgUserFieldEntries;
    for (int i = 1; i <= kUserFieldCount; ++i) {
      const MappingField f = LookUpField(mapping_, "UF_" + std::to_string(i));
      g.setTextMatrix(i, 1, q(f.label));
      if (f.manual) {
        g.setRowHidden(i, false);
      } else {
        // A field not offered loses its value.
        g.setTextMatrix(i, 2, "");
        g.setRowHidden(i, true);
      }
    }
    g.AutoSize(0, 2);
    if (g.ColWidth(2) < 2000) g.setColWidth(2, 2000);
    AutoSizeGrid(g, gridMaxWidth_, gridMaxHeight_);
  });
}

void PartEntryPanel::recordUserFieldGridMaxSize() {
  gridMaxWidth_ = fgUserFieldEntries->Width();
  gridMaxHeight_ = fgUserFieldEntries->Height();
}

void PartEntryPanel::loadCombo(QComboBox* box, std::vector<std::string>& entries,
                               const std::optional<std::vector<std::string>>& names) {
  trapped([&] {
    box->clear();
    box->clearEditText();
    entries.clear();
    if (!names)
      throw vb::Error(db::kErrClosed, "Operation is not allowed when the object is closed.",
                      db::kErrSource);
    if (names->empty()) return;
    // In one go: the names come sorted as the list keeps them.
    entries = *names;
    QStringList items;
    items.reserve(static_cast<qsizetype>(entries.size()));
    for (const auto& n : entries) items.push_back(q(n));
    box->addItems(items);
    box->setCurrentIndex(0);
  });
}

void PartEntryPanel::LoadPartCombo(const KnownNames& names) {
  loadCombo(cmboPart, partEntries_, names.PartNames());
}

void PartEntryPanel::LoadMaterialCombo(const KnownNames& names) {
  loadCombo(cmboMaterial, materialEntries_, names.MaterialNames());
}

void PartEntryPanel::checkCombo(QComboBox* box, std::vector<std::string>& entries) {
  trapped([&] {
    const std::string text = s(box->currentText());
    const int at = MatchingEntry(entries, text);
    if (at >= 0) {
      box->setCurrentIndex(at);
      box->setEditText(q(entries[static_cast<size_t>(at)]));
      return;
    }
    const std::string name = vb::Trim(text);
    const size_t place = SortedPlace(entries, name);
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(place), name);
    box->insertItem(static_cast<int>(place), q(name));
    box->setCurrentIndex(static_cast<int>(place));
    box->setEditText(q(name));
  });
}

void PartEntryPanel::CheckForCmboNewPart() { checkCombo(cmboPart, partEntries_); }
void PartEntryPanel::CheckForCmboNewMaterial() { checkCombo(cmboMaterial, materialEntries_); }

void PartEntryPanel::FillPartEntries(cPLPPart& part, int userFields) const {
  const auto trimmed = [](const QString& s) { return s.trimmed().toStdString(); };
  part.setScribes(trimmed(txtScribes->text()));
  part.setSpaceBalls(trimmed(txtSpaceBalls->text()));
  part.setPocketHoles(chkPocketHoles->isChecked());
  part.setPanel(chkPanel->isChecked());
  part.setB_Grade(chkB_Grade->isChecked());
  for (int i = 1; i <= userFields; ++i)
    if (!fgUserFieldEntries->RowHidden(i))
      part.setUserField(i, trimmed(fgUserFieldEntries->TextMatrix(i, 2)));
}

}  // namespace tsst::parts_processor
