#pragma once
// The error-correction screen: shows which correction file is in use, imports a new one
// (checked first, copied into the data folder, then loaded) or removes it.
//
// CorrectionScreen holds the logic and is driven by tests without a window; frmCorrection is the
// screen, whose controls carry the names the rest of the station uses (Label1, cmdSelectFile_0,
// cmdRemove_0, cmdClose).
#include <memory>

#include "config/ui/form_resize.h"
#include "platform/ui/frame.h"
#include "platform/msgbox/file_dialog.h"
#include "platform/ui/screen.h"
#include <functional>
#include <optional>
#include <string>

class QLabel;
class QPushButton;

namespace tsst {

class Correction;
class OperatorNotices;
class Services;

class CorrectionScreen {
 public:
  CorrectionScreen(const Services& services, Correction& correction, OperatorNotices& notices)
      : services_(services), correction_(correction), notices_(notices) {}

  // The file-open dialog: the chosen file's path, "" when no file was chosen, nullopt when the
  // dialog was cancelled.
  std::function<std::optional<std::string>(const FileOpenRequest&)> openFile;
  // Shows the screen again with fresh texts (Display).
  std::function<void()> display;
  // Hides the screen and shows the setup screen.
  std::function<void()> closeToSetup;

  // The notes of Label1 and the caption of cmdSelectFile(0) for the table in use.
  static std::string notesText();
  std::string selectFileCaption() const;

  void selectFileClicked();  // import
  void removeClicked();
  void closeClicked();       // "Done"

 private:
  const Services& services_;
  Correction& correction_;
  OperatorNotices& notices_;
};

// The screen itself (a child screen of the frame, proportionally resized).
class frmCorrection : public ui::Screen {
  Q_OBJECT
 public:
  frmCorrection(ui::MdiFrame& frame, const Services& services, Correction& correction,
                OperatorNotices& notices);
  ~frmCorrection() override;

  // Shows the screen in front, sized to the frame, with fresh texts.
  void Display() override;
  // The setup screen's Display, run by "Done" after the screen hides (the station gives it).
  std::function<void()> showSetup;

  CorrectionScreen& logic() { return logic_; }
  QLabel* Label1 = nullptr;
  QPushButton* cmdSelectFile0 = nullptr;
  QPushButton* cmdRemove0 = nullptr;
  QPushButton* cmdClose = nullptr;

 protected:
  void Form_Load() override;

 private:
  void refreshTexts();
  CorrectionScreen logic_;
  std::unique_ptr<clsFormResize> resizer_;
};

}  // namespace tsst
