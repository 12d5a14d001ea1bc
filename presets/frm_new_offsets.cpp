/*
 * Lets the operator pick the active offset from pages of twelve pictures and hands the choice to
 * the followers registered through FollowChoice. A touched picture, or NONE, runs into
 * ChangeSelectionAndOffset, which reads the file again, sets activeOffset_, publishes the choice
 * and hides the screen. In define mode the same touches go to the editor. ShowOffsets runs pending
 * events while it loads, so loading_ keeps a second load or a page change out until it is done.
 */
#include "presets/frm_new_offsets.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "config/screen_names.h"
#include "config/services.h"
#include "platform/host/host.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "presets/frm_offsets_entry.h"
#include "presets/preset_look.h"
#include "shell/api/shell_api.h"

namespace tsst::presets {
namespace {
using look::button;
using look::flat;
using look::WaitCursor;
using look::kBand;
using look::label;
constexpr uint32_t kRed = 0x0000FF;     // RGB 255, 0, 0 as a VB colour
// Preset numbers are 16-bit: the last page whose twelve numbers fit.
constexpr int kLastPage = (32767 - kPresetsPerPage) / kPresetsPerPage;

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

frmNewOffsets::frmNewOffsets(ui::MdiFrame& frame, Services& services, const Calls& calls,
                             PresetsState& state)
    : ui::Screen(frame, screen::frmNewOffsets, {1, 1, 11910, 7770}),
      services_(services),
      calls_(calls),
      state_(state) {
  ui::setBackColor(this, ui::vbBlack);
  setCaptionText("Offsets Screen");
  build();
  cFormResize.setFormx(this);
  setKeyActions({}, [this] {
    // Going through the button gives the key the same limits: in define mode CANCEL is disabled
    // and the key does nothing.
    if (cmdMain->isEnabled()) cmdMain->click();
  });
}

frmNewOffsets::~frmNewOffsets() = default;

void frmNewOffsets::build() {
  Label3 = label(this, "Label3", "Offsets Screen", {45, 60, 11835, 435}, 14.25, ui::Align::Centre);
  ui::setBackColor(Label3, kBand);
  Label3->setFrameShape(QFrame::Box);
  Label1 = label(this, "Label1", "", {120, 540, 3000, 480}, 8.25);
  lblSet = label(this, "lblSet", "Select a Item to Modify.", {120, 540, 3100, 480}, 9.75);
  ui::setBackColor(lblSet, kRed);
  ui::setForeColor(lblSet, ui::vbWhite);
  lblSet->hide();
  lblPageName = flat(this, "lblPageName", "Page Name", {3300, 540, 4800, 420});
  ui::setFont(lblPageName, "Arial", 14.25, true);
  lblPage = label(this, "lblPage", "Page Number", {8200, 540, 1500, 420}, 8.25, ui::Align::Right);
  for (int i = 0; i < kPresetsPerPage; ++i) {
    const double left = 120 + 2360.0 * (i % 4);
    const double top = 1080 + 2160.0 * (i / 4);
    Image1[i] = flat(this, ui::arrayName("Image1", i), "", {left, top, 2200, 1650});
    lblLabel[i] = label(this, ui::arrayName("lblLabel", i), "", {left, top + 1680, 2200, 420}, 9.75,
                        ui::Align::Centre);
    ui::setForeColor(lblLabel[i], ui::vbWhite);
    connect(Image1[i], &QPushButton::clicked, this, [this, i] { picture_Click(i); });
  }
  cmdMain = button(this, "cmdMain", "CANCEL", {9720, 1080, 2055, 900});
  cmdPageUp = button(this, "cmdPageUp", "Page +", {9720, 2160, 2055, 900});
  cmdPageDown = button(this, "cmdPageDown", "Page -", {9720, 3240, 2055, 900});
  cmdNone = button(this, "cmdNone", "NONE (0.000)", {9720, 4320, 2055, 900});
  cmdDefine = button(this, "cmdDefine", "DEFINE", {9720, 6480, 2055, 900});
  ui::setBackColor(cmdDefine, ui::vbYellow);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setRange(0, kPresetsPerPage - 1);
  ProgressBar1->setTextVisible(false);
  ui::setGeometryTw(ProgressBar1, {3300, 7380, 6300, 255});
  ProgressBar1->hide();

  // CANCEL leaves without a new choice: activeOffset_ stays and no follower is called.
  connect(cmdMain, &QPushButton::clicked, this, [this] {
    Hide();
    calls_.shell->DisplayScreen(screen::frmMain);
  });
  connect(cmdPageUp, &QPushButton::clicked, this, [this] { page(+1); });
  connect(cmdPageDown, &QPushButton::clicked, this, [this] { page(-1); });
  connect(cmdNone, &QPushButton::clicked, this, [this] { cmdNone_Click(); });
  connect(cmdDefine, &QPushButton::clicked, this, [this] { cmdDefine_Click(); });
  connect(lblPageName, &QPushButton::clicked, this, [this] { lblPageName_Click(); });
}

// Changes the stored values only; this call neither publishes to the followers nor rewrites
// Label1.
void frmNewOffsets::ResetOffsetToZero() {
  state_.SelectedPictureIndex = -1;
  activeOffset_ = 0;
}

// Followers are called in the order they were added, from the next choice on. What a follower
// captures has to stay valid as long as this screen can publish.
void frmNewOffsets::FollowChoice(std::function<void(const OffsetChoice&)> follower) {
  followers_.push_back(std::move(follower));
}

void frmNewOffsets::Display() {
  Show();
  ZOrder();
  // A screen already loading its page is only brought to the front: the load under way
  // finishes it.
  if (loading_) return;
  host().pumpEvents();
  placeInFrame(frame().Width(), frame().Height());
  {
    WaitCursor wait;
    host().pumpEvents();
    ShowOffsets();
  }
  cmdMain->setFocus();
  for (QPushButton* p : Image1) p->setEnabled(true);
}

OffsetsIni frmNewOffsets::ini() const { return OffsetsIni(services_.folders.OffsetsIniPath()); }

QString frmNewOffsets::PageNameShown() const { return lblPageName->text(); }

void frmNewOffsets::ShowOffsets() {
  // The events run below must not start a second load of the same pictures.
  if (loading_) return;
  loading_ = true;
  cmdPageUp->setEnabled(false);
  cmdPageDown->setEnabled(false);
  WaitCursor wait;
  ProgressBar1->setValue(0);
  ProgressBar1->show();
  lblPage->setText(q(PageNumberCaption(page_)));
  const OffsetsIni::Snapshot file = ini().read();
  lblPageName->setText(q(PageNameCaption(page_, file.PageName(page_))));
  host().pumpEvents();
  for (int i = 0; i < kPresetsPerPage; ++i) {
    ProgressBar1->setValue(i);
    const PresetEntry entry = file.Preset(PresetNumber(page_, i));
    QPushButton* picture = Image1[i];
    if (entry.image.empty()) {
      // A preset without an image empties the picture and its path, so nothing of the page before
      // is left.
      picture->setIcon(QIcon());
      shown_[i].clear();
    } else {
      const LoadedPicture loaded = LoadPresetPicture(entry.image, picture->size());
      // Neither the picture nor the blank one: the position keeps what it showed.
      if (!loaded.image.isNull()) {
        picture->setIcon(QIcon(QPixmap::fromImage(loaded.image)));
        picture->setIconSize(picture->size());
        // The path of what is really on the button, which may be the blank picture;
        // ChangeSelectionAndOffset passes it on to the followers.
        shown_[i] = loaded.path;
      }
    }
    lblLabel[i]->setText(q(PresetCaption(entry.label, entry.offset)));
  }
  ProgressBar1->hide();
  loading_ = false;
  // DEFINE stays open during the load and may be pressed in the events run above, so the mode is
  // read at the end.
  cmdPageUp->setEnabled(state_.DefineMode == 0);
  cmdPageDown->setEnabled(state_.DefineMode == 0);
}

void frmNewOffsets::page(int step) {
  // Refused before page_ moves, or a choice would look up a preset on a page whose pictures are
  // not the ones shown.
  if (loading_) return;
  page_ = std::clamp(page_ + step, 0, kLastPage);
  state_.SelectedPictureIndex = -1;
  ShowOffsets();
}

void frmNewOffsets::picture_Click(int i) {
  state_.SelectedPictureIndex = i;
  if (state_.DefineMode != 0) {
    // The number tells the editor what was touched: 0 for the selected picture, -1 for NONE, and
    // page_ + 1 for the page name, which starts at 1 and so never meets the other two.
    if (editor_) editor_->Display(0);
    return;
  }
  ChangeSelectionAndOffset();
}

void frmNewOffsets::cmdNone_Click() {
  if (state_.DefineMode != 0) {
    if (editor_) editor_->Display(-1);
    return;
  }
  state_.SelectedPictureIndex = -1;
  activeOffset_ = 0;
  ChangeSelectionAndOffset();
}

void frmNewOffsets::lblPageName_Click() {
  if (state_.DefineMode != 0 && editor_) editor_->Display(page_ + 1);
}

// Makes the selected picture, or NONE for an index outside 0 to 11, the active offset. The value
// is set first, then the followers get it, then the position displays are refreshed, so the
// refresh comes when the new offset is in place. The screen hides last.
void frmNewOffsets::ChangeSelectionAndOffset() {
  const OffsetsIni::Snapshot file = ini().read();
  OffsetChoice choice;
  std::string label, valueText;
  const int i = state_.SelectedPictureIndex;
  if (i < 0 || i >= kPresetsPerPage) {
    valueText = "NONE";
    activeOffset_ = 0;
    // The positioning screens clear their picture when this one cannot be read.
    choice.picturePath = file.ZeroImage();
  } else {
    const PresetEntry entry = file.Preset(PresetNumber(page_, i));
    // An offset text that cannot be chosen ends it here: the former offset stays active and the
    // screen stays open.
    if (!CanChoose(entry.offset)) return;
    valueText = entry.offset;
    label = entry.label;
    activeOffset_ = OffsetValue(entry.offset);
    // The picture the operator saw, not the file's entry, which may have changed or failed to
    // load.
    choice.picturePath = shown_[i];
  }
  choice.value = activeOffset_;
  choice.caption = ChoiceCaption(label, valueText);
  Label1->setText(q(choice.shownCaption()));
  publish(choice);
  calls_.shell->RefreshPositionDisplays();
  Hide();
}

void frmNewOffsets::publish(const OffsetChoice& choice) {
  // A follower must not call FollowChoice from here, as adding to the list can break the loop that
  // walks it.
  for (const auto& follower : followers_) follower(choice);
}

void frmNewOffsets::cmdDefine_Click() {
  if (!ini().AllowEdit()) return;
  state_.DefineMode = state_.DefineMode == 0 ? -1 : 0;
  showDefineLook();
}

void frmNewOffsets::showDefineLook() {
  const bool define = state_.DefineMode != 0;
  const uint32_t back = define ? kRed : ui::vbBlack;
  ui::setBackColor(this, back);
  for (QLabel* l : lblLabel) ui::setBackColor(l, back);
  // With CANCEL and paging off and touches going to the editor, DEFINE is the way back to choosing
  // an offset.
  for (QWidget* w : std::initializer_list<QWidget*>{cmdMain, cmdPageUp, cmdPageDown})
    w->setEnabled(!define);
  lblSet->setVisible(define);
  // lblSet covers the same corner as Label1, so it has to be on top to be read.
  if (define) lblSet->raise();
}

}  // namespace tsst::presets
