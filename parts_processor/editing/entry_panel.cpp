#include "parts_processor/editing/entry_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTableView>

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

// Where each control of the panel stands (twips, within the panel): the entries in a left and a
// right column, each label right-aligned before its entry, the ticks in a row below, the
// user-field grid with its caption to the right. Each host has its own design.
struct EntryPlaces {
  ui::TwRect lblSeqNum, txtSeqNum, Label1, txtQuantity;
  std::array<ui::TwRect, 7> Label2;  // by index: Thickness, Width, Length, Material, Part, ...
  ui::TwRect txtThickness, txtWidth, txtLength, cmboPart, cmboMaterial, txtScribes, txtSpaceBalls;
  std::array<ui::TwRect, 2> Label4;  // the list examples (manual screen only)
  ui::TwRect chkPocketHoles, chkPanel, chkB_Grade, Label3, fgUserFieldEntries;
};

// The manual screen's panel, inside its frame: rows of equal pitch, Seq_Num closing the left
// column, the examples beside the lists.
EntryPlaces manualPlaces() {
  constexpr double kRow = 420, kTop = 120, kEntryH = 315;
  constexpr double kLabelL = 60, kLabelW = 2000, kEntryL = 2120, kEntryW = 1200;
  constexpr double kLabel2L = 3440, kLabel2W = 1300, kEntry2L = 4800, kEntry2W = 2400;
  constexpr double kExampleL = 7260, kExampleW = 700;
  constexpr double kGridL = 8100;
  const auto label = [](int row) { return ui::TwRect{kLabelL, kTop + row * kRow, kLabelW, kEntryH}; };
  const auto entry = [](int row) { return ui::TwRect{kEntryL, kTop + row * kRow, kEntryW, kEntryH}; };
  const auto label2 = [](int row) { return ui::TwRect{kLabel2L, kTop + row * kRow, kLabel2W, kEntryH}; };
  const auto entry2 = [](int row) { return ui::TwRect{kEntry2L, kTop + row * kRow, kEntry2W, kEntryH}; };
  EntryPlaces p;
  p.Label1 = label(0);
  p.txtQuantity = entry(0);
  p.Label2[0] = label(1);
  p.txtThickness = entry(1);
  p.Label2[1] = label(2);
  p.txtWidth = entry(2);
  p.Label2[2] = label(3);
  p.txtLength = entry(3);
  p.lblSeqNum = label(4);
  p.txtSeqNum = entry(4);
  p.Label2[4] = label2(0);
  p.cmboPart = entry2(0);
  p.Label2[3] = label2(1);
  p.cmboMaterial = entry2(1);
  p.Label2[5] = label2(2);
  p.txtScribes = entry2(2);
  p.Label2[6] = label2(3);
  p.txtSpaceBalls = entry2(3);
  p.Label4 = {ui::TwRect{kExampleL, kTop + 2 * kRow, kExampleW, kEntryH},
              ui::TwRect{kExampleL, kTop + 3 * kRow, kExampleW, kEntryH}};
  const double tickTop = kTop + 5 * kRow + 60;
  p.chkPocketHoles = {kLabelL, tickTop, 1800, kEntryH};
  p.chkPanel = {2400, tickTop, 1200, kEntryH};
  p.chkB_Grade = {3900, tickTop, 1500, kEntryH};
  p.Label3 = {kGridL, 0, 2000, 255};
  p.fgUserFieldEntries = {kGridL, 270, PartEntryPanel::kGridDesignWidth,
                          PartEntryPanel::kGridDesignHeight};
  return p;
}

// The add-parts dialog's panel, which covers the dialog from its top-left corner: the entries,
// ticks and grid where the dialog is designed to show them, Seq_Num heading the left column.
// A label reaches from where it starts to just before its entry, and down to just above the
// next label: it reads on its entry's line, and a long name the operator gave the field takes
// a second line before its type goes down.
EntryPlaces dialogPlaces() {
  constexpr double kLabelH = 450, kGap = 60;
  constexpr double kBox = 1320, kBox2 = 4320, kLabel2L = 2640;
  // Each label starts a little below its entry's top, where the entry's text stands.
  const auto label = [](double left, const ui::TwRect& entry) {
    return ui::TwRect{left, entry.top + kGap, entry.left - kGap - left, kLabelH};
  };
  EntryPlaces p;
  p.txtSeqNum = {kBox, 480, 1212, 360};
  p.txtQuantity = {kBox, 960, 732, 375};
  p.txtThickness = {kBox, 1440, 1212, 360};
  p.txtWidth = {kBox, 1920, 1212, 360};
  p.txtLength = {kBox, 2400, 1212, 360};
  p.cmboPart = {kBox2, 840, 3012, 375};
  p.cmboMaterial = {kBox2, 1320, 3012, 375};
  p.txtScribes = {kBox2, 1920, 2652, 360};
  p.txtSpaceBalls = {kBox2, 2400, 2652, 360};
  p.lblSeqNum = label(360, p.txtSeqNum);
  p.Label1 = label(480, p.txtQuantity);
  p.Label2[0] = label(360, p.txtThickness);
  p.Label2[1] = label(360, p.txtWidth);
  p.Label2[2] = label(360, p.txtLength);
  p.Label2[4] = label(kLabel2L, p.cmboPart);
  p.Label2[3] = label(kLabel2L, p.cmboMaterial);
  p.Label2[5] = label(kLabel2L, p.txtScribes);
  p.Label2[6] = label(kLabel2L, p.txtSpaceBalls);
  p.chkPocketHoles = {1800, 3300, 1932, 372};
  p.chkPanel = {3960, 3300, 1215, 372};
  p.chkB_Grade = {5520, 3240, 1575, 492};
  p.Label3 = {7800, 0, 2000, 240};
  p.fgUserFieldEntries = {7800, 240, PartEntryPanel::kGridDesignWidth,
                          PartEntryPanel::kGridDesignHeight};
  return p;
}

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
  const EntryPlaces at = dialog ? dialogPlaces() : manualPlaces();
  using ui::Align;
  lblSeqNum = ui::addLabel(this, "lblSeqNum", "Seq_Num", at.lblSeqNum, Align::Right);
  txtSeqNum = ui::addTextBox(this, "txtSeqNum", "", at.txtSeqNum);
  Label1 = ui::addLabel(this, "Label1", "Quantity", at.Label1, Align::Right);
  txtQuantity = ui::addTextBox(this, "txtQuantity", "1", at.txtQuantity);
  Label2[0] = ui::addLabel(this, ui::arrayName("Label2", 0), "Thickness", at.Label2[0], Align::Right);
  txtThickness = ui::addTextBox(this, "txtThickness", "", at.txtThickness);
  Label2[1] = ui::addLabel(this, ui::arrayName("Label2", 1), "Width", at.Label2[1], Align::Right);
  txtWidth = ui::addTextBox(this, "txtWidth", "", at.txtWidth);
  Label2[2] = ui::addLabel(this, ui::arrayName("Label2", 2), "Length", at.Label2[2], Align::Right);
  txtLength = ui::addTextBox(this, "txtLength", "", at.txtLength);

  Label2[4] = ui::addLabel(this, ui::arrayName("Label2", 4), "Part", at.Label2[4], Align::Right);
  cmboPart = ui::addEditCombo(this, "cmboPart", at.cmboPart);
  Label2[3] = ui::addLabel(this, ui::arrayName("Label2", 3), "Material", at.Label2[3], Align::Right);
  cmboMaterial = ui::addEditCombo(this, "cmboMaterial", at.cmboMaterial);
  Label2[5] = ui::addLabel(this, ui::arrayName("Label2", 5), "Scribes", at.Label2[5], Align::Right);
  txtScribes = ui::addTextBox(this, "txtScribes", "", at.txtScribes);
  Label2[6] = ui::addLabel(this, ui::arrayName("Label2", 6), dialog ? "SPACE BALLS" : "Spaceballs",
                           at.Label2[6], Align::Right);
  txtSpaceBalls = ui::addTextBox(this, "txtSpaceBalls", "", at.txtSpaceBalls);
  if (!dialog) {
    Label4[0] = ui::addLabel(this, ui::arrayName("Label4", 0), "3|4", at.Label4[0]);
    Label4[1] = ui::addLabel(this, ui::arrayName("Label4", 1), "2|4|3", at.Label4[1]);
  }

  chkPocketHoles = ui::addCheck(this, "chkPocketHoles", "POCKET HOLES", at.chkPocketHoles);
  chkPanel = ui::addCheck(this, "chkPanel", "PANEL", at.chkPanel);
  chkB_Grade = ui::addCheck(this, "chkB_Grade", dialog ? "B_GRADE" : "B GRADE", at.chkB_Grade);

  Label3 = ui::addLabel(this, "Label3", "User Fields", at.Label3);
  fgUserFieldEntries = ui::addGrid(this, "fgUserFieldEntries", at.fgUserFieldEntries);
  // Only the value column takes typing: column 0 is fixed and column 1 refuses edits.
  fgUserFieldEntries->setEditable(true);
  fgUserFieldEntries->BeforeEdit = [](int, int col, bool& cancel) { cancel = col != 2; };

  // Typing replaces an entry's text; Seq_Num keeps the caret where it lands.
  for (QLineEdit* box : {txtQuantity, txtThickness, txtWidth, txtLength, txtScribes, txtSpaceBalls})
    ui::selectAllOnFocus(box);

  // The ticks are pressed like keys, so a press leaves the caret in its entry; Tab reaches them.
  for (QCheckBox* box : {chkPocketHoles, chkPanel, chkB_Grade}) box->setFocusPolicy(Qt::TabFocus);
  // Tab goes on from the user fields to the next control; the arrows move between their rows.
  fgUserFieldEntries->view()->setTabKeyNavigation(false);
  setKeyboardOrder({});
  const ui::TwRect& grid = at.fgUserFieldEntries;
  setMinimumSize(ui::twipsToPx(grid.left + grid.width + 120), ui::twipsToPx(grid.top + grid.height + 120));
}

PartEntryPanel::~PartEntryPanel() = default;

std::vector<QWidget*> PartEntryPanel::keyboardOrder(const std::vector<QWidget*>& hostKeys) const {
  const std::vector<QWidget*> entries = {txtQuantity, txtThickness, txtWidth,   txtLength,
                                         cmboPart,    cmboMaterial, txtScribes, txtSpaceBalls};
  QWidget* const grid = fgUserFieldEntries->view();
  std::vector<QWidget*> order;
  const auto append = [&order](const std::vector<QWidget*>& widgets) {
    order.insert(order.end(), widgets.begin(), widgets.end());
  };
  if (variant() == EntryVariant::AddPartsDialog) {
    // The entries, the ticks and the host's Add and Done, then Seq_Num and the grid.
    append(entries);
    append({chkPocketHoles, chkPanel, chkB_Grade});
    append(hostKeys);
    append({txtSeqNum, grid});
  } else {
    // Seq_Num, the grid, the ticks and the host's field button, then the entries.
    append({txtSeqNum, grid, chkPocketHoles, chkB_Grade, chkPanel});
    append(hostKeys);
    append(entries);
  }
  return order;
}

void PartEntryPanel::setKeyboardOrder(const std::vector<QWidget*>& hostKeys) {
  // Qt leaves a control that takes no focus out of the order: the keys take it from Tab alone.
  for (QWidget* key : hostKeys) key->setFocusPolicy(Qt::TabFocus);
  const auto order = keyboardOrder(hostKeys);
  for (size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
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
