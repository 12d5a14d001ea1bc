/*
 * Imports or removes an error-compensation file and keeps the screen's button caption in step with
 * the table in memory. The logic class works through three callbacks that the window's constructor
 * supplies, so it runs without a widget; an unset callback counts as a cancel or is skipped. After
 * a change on disk the table is loaded first and the screen shown second, because the caption is
 * built from what is loaded at that moment.
 */
#include "vadadevoru/reactions/frm_correction.h"

#include <QLabel>
#include <QPushButton>

#include "config/api/operator_notices.h"
#include "config/screen_names.h"
#include "config/services.h"
#include "platform/fs/paths.h"
#include "platform/host/host.h"
#include "platform/ui/command_button.h"
#include "platform/ui/fonts.h"
#include "platform/ui/controls.h"
#include "vadadevoru/correction.h"

namespace tsst {

// ---- Logic ----

std::string CorrectionScreen::notesText() {
  return "Note: Before creating the Error Compensation file, ensure the Home Offset is set to "
         "zero.\r\nThe Error Correction file must be in inches.\r\nIf you change the Scale Factor "
         "or belt tension, the Error Compensation file will need to be re-made.";
}

// The path appears only while a table is loaded, so a file that is on disk but was not loaded
// reads as no file selected.
std::string CorrectionScreen::selectFileCaption() const {
  if (correction_.CorrectionLoaded())
    return "Using Error Compensation file: \r\n(" + correction_.CorrectionFilePath() +
           ")\r\nPress to import a new Error Compensation File.";
  return "No file has been selected.  Press to import a new Error Compensation File.";
}

// Each failing step returns before the next, so the table is reloaded only after the checked file
// has been copied. A dialog that is unset, cancelled or answers with an empty path ends it
// silently; the other failures are told to the operator.
void CorrectionScreen::selectFileClicked() {
  FileOpenRequest request{"Comma Seperated File (*.csv)|*.csv",
                          "Select an Error Compensation File to import.", "C:\\"};
  std::optional<std::string> chosen = openFile ? openFile(request) : std::nullopt;
  if (!chosen || chosen->empty()) return;  // cancelled, or no file chosen
  if (!ValidateCorrectionFile(*chosen, notices_)) {
    notices_.Tell("Correction File is not valid");
    return;
  }
  const std::string folder = services_.folders.DataFolder() + "\\ErrorCompensation";
  if (!fs::folderExists(folder) && !fs::makeFolder(folder)) {
    notices_.Tell("Error# 75 Path/File access error");
    return;
  }
  if (!fs::copyFile(*chosen, correction_.CorrectionFilePath())) {
    notices_.Tell("Error# 75 Path/File access error");
    return;
  }
  correction_.LoadCorrectionTable();
  if (display) display();
}

void CorrectionScreen::removeClicked() {
  if (notices_.Ask("Delete Error Compensation File?", MsgButtons::OKCancel, "WARNING") !=
      MsgResult::OK)
    return;
  // The reload follows the deletion; the other way round, the table of the deleted file would stay
  // in use.
  correction_.DeleteCorrectionFile();
  correction_.LoadCorrectionTable();
  if (display) display();
}

void CorrectionScreen::closeClicked() {
  if (closeToSetup) closeToSetup();
}

// ---- Window ----

namespace {
// Fifteen twips make one pixel, and adding 0.5 before the cast rounds positive sizes to the
// nearest: 645 gives 43, and 10 gives 0.67 + 0.5, cut to 1.
int px(double twips) { return static_cast<int>(twips / 15.0 + 0.5); }

QPushButton* yellowButton(QWidget* parent, const char* name, const char* caption, double l,
                          double t, double w, double h) {
  auto* b = new ui::CommandButton(QString::fromUtf8(caption), parent);
  b->setObjectName(name);
  b->setGeometry(px(l), px(t), px(w), px(h));
  b->setStyleSheet("background-color: yellow; color: black;");
  b->setFont(ui::screenFont("Arial", 9.75));
  return b;
}
}  // namespace

frmCorrection::frmCorrection(ui::MdiFrame& frame, const Services& services, Correction& correction,
                             OperatorNotices& notices)
    : ui::Screen(frame, screen::frmCorrection, {1, 1, 11910, 7770}),
      logic_(services, correction, notices) {
  ui::setBackColor(this, ui::vbBlack);
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(px(360), px(1200), px(11160), px(1965));
  Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Label1->setWordWrap(true);
  Label1->setStyleSheet("color: #00ff00; background: transparent;");
  Label1->setFont(ui::screenFont("Arial", 12));

  cmdSelectFile0 = yellowButton(this, "cmdSelectFile_0", "Import New Error Compensation File", 300,
                                3240, 10110, 825);
  cmdRemove0 = yellowButton(this, "cmdRemove_0", "Remove File", 10500, 3240, 1170, 825);
  ui::fitCaption(cmdRemove0);
  cmdClose = yellowButton(this, "cmdClose", "Done", 10500, 240, 1170, 645);

  // The callbacks are set before the buttons are connected, so a click finds the logic ready to
  // act.
  logic_.display = [this] { Display(); };
  logic_.closeToSetup = [this] {
    Hide();
    if (showSetup) showSetup();
  };
  logic_.openFile = [](const FileOpenRequest& r) { return OpenFileDialog(r); };
  connect(cmdSelectFile0, &QPushButton::clicked, [this] { logic_.selectFileClicked(); });
  connect(cmdRemove0, &QPushButton::clicked, [this] { logic_.removeClicked(); });
  connect(cmdClose, &QPushButton::clicked, [this] { logic_.closeClicked(); });
  // Form_Initialize: the proportional resizer, recording the design size.
  resizer_ = std::make_unique<clsFormResize>();
  resizer_->setFormx(this);
}

frmCorrection::~frmCorrection() = default;

void frmCorrection::Form_Load() {
  setLeft(1);
  setTop(1);
}

// The logic's texts break lines with CR LF; the Qt controls get a single line feed for each break.
void frmCorrection::refreshTexts() {
  Label1->setText(QString::fromStdString(CorrectionScreen::notesText()).replace("\r\n", "\n"));
  cmdSelectFile0->setText(
      QString::fromStdString(logic_.selectFileCaption()).replace("\r\n", "\n"));
}

// The frame's size is read after pending events have run, so a resize that was still queued is
// taken into account.
void frmCorrection::Display() {
  Show();
  ZOrder();
  host().pumpEvents();
  sizeToFrame(frame().Width(), frame().Height());
  refreshTexts();
}

}  // namespace tsst
