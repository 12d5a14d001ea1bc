#include "parts_processor/editing/frm_plp_add_parts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "config/screen_names.h"
#include "parts_processor/core/parts_processor.h"
#include "parts_processor/core/processor_screens.h"
#include "parts_processor/core/processor_tools.h"
#include "parts_processor/editing/entry_panel.h"
#include "parts_processor/editing/frm_plp_view_edit_to_parts_file.h"
#include "parts_processor/editing/plp_part.h"
#include "platform/msgbox/msgbox.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"

namespace tsst::parts_processor {

namespace {
constexpr double kClientWidth = 12600, kClientHeight = 5700, kButtonsTop = 4680;

std::string trimmed(const QString& s) { return s.trimmed().toStdString(); }

}  // namespace

frmPLPAddParts::frmPLPAddParts(ui::MdiFrame& frame, PartsProcessor& processor, Calls calls,
                               OperatorNotices& notices)
    : ui::Screen(frame, screen::frmPLPAddParts, {0, 0, kClientWidth, kClientHeight}, Kind::TopLevel),
      processor_(processor),
      calls_(std::move(calls)),
      notices_(notices),
      names_([&processor] { return processor.PLPDefPath(); }, notices) {
  setCaptionText("Add Parts to Existing Tala Vovarar Parts File");
  ui::setFont(this, kProcessorFont, 10.5);
  cmdAddParts = ui::addButton(this, "cmdAddParts", "Add The Parts", {4440, kButtonsTop, 1812, 732});
  cmdDone = ui::addButton(this, "cmdDone", "Done", {7500, kButtonsTop, 1812, 732});
  for (QPushButton* b : {cmdAddParts, cmdDone}) {
    ui::setFont(b, kProcessorFont, 12);
    ui::setBackColor(b, kButtonColour);
  }
  connect(cmdAddParts, &QPushButton::clicked, this, [this] { cmdAddParts_Click(); });
  connect(cmdDone, &QPushButton::clicked, this, [this] { Shutdown(); });
}

frmPLPAddParts::~frmPLPAddParts() = default;

void frmPLPAddParts::Display() {
  // A freshly loaded dialog: the entries as designed.
  delete panel;
  panel = new PartEntryPanel(EntryVariant::AddPartsDialog, processor_.settings(), this);
  // The panel places its controls where the dialog is designed to show them; it reaches down to
  // just above the buttons, so that it takes no press meant for them.
  ui::setGeometryTw(panel, {0, 0, kClientWidth, kButtonsTop - 120});
  panel->setKeyboardOrder({cmdAddParts, cmdDone});
  centreOnDesktop();
  names_.Connect();
  names_.OpenMaterials();
  names_.OpenPartsCriteria();
  panel->GetMappingRS(names_.SettingsConnection());
  panel->LoadMaterialCombo(names_);
  panel->LoadPartCombo(names_);
  panel->SetUpForCriteria();
  panel->InitializeUserFieldGrid();
  panel->SetUserFieldsToShow();
  // The mapping rows stay, detached; nothing holds PLPDef.mdb while the dialog is shown.
  names_.Release();
  panel->show();
  Show();
  ZOrder();
}

cPLPPart frmPLPAddParts::partFromEntries() const {
  cPLPPart part;
  const PartLineValues& v = panel->values();
  part.setSeq_Num(static_cast<int32_t>(v.seqNum));
  part.setQuantity(static_cast<int32_t>(v.quantity));
  part.setThickness(v.thickness);
  part.setWidth(v.width);
  part.setLength(v.length);
  part.setPart(trimmed(panel->cmboPart->currentText()));
  part.setMaterial(trimmed(panel->cmboMaterial->currentText()));
  panel->FillPartEntries(part, static_cast<int>(processor_.UserFieldCount()));
  return part;
}

bool frmPLPAddParts::PassPartsData() {
  bool added = false;
  TrapStep(notices_, screen::frmPLPAddParts,
           [&] { added = calls_.viewEdit().AddParts(partFromEntries()); });
  return added;
}

void frmPLPAddParts::cmdAddParts_Click() {
  if (!panel) return;
  bool isError = true;
  panel->CheckData(isError);
  if (isError) return;
  const bool stored = PassPartsData();
  panel->CheckForCmboNewMaterial();
  panel->CheckForCmboNewPart();
  // Said only when the row is in the file: a failed add has shown its error instead.
  if (stored) MsgBox("Parts have been added.", MsgButtons::OK);
}

void frmPLPAddParts::Shutdown() {
  names_.Release();
  auto& viewEdit = calls_.viewEdit();
  viewEdit.UpdateRecordSetAfterAddParts();
  viewEdit.UpdatePartsCriteriaAfterNewParts();
  viewEdit.Show();
  viewEdit.ZOrder();
  Unload();
}

void frmPLPAddParts::Unload() {
  names_.Release();
  Hide();
}

void frmPLPAddParts::closeEvent(QCloseEvent* e) {
  // The close box does what Done does; the dialog is hidden, not destroyed.
  e->ignore();
  Shutdown();
}

}  // namespace tsst::parts_processor
