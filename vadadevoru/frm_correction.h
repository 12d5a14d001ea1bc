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
#include "platform/ui/screen.h"
#include <functional>
#include <optional>
#include <string>

class QLabel;
class QPushButton;

namespace tsst {

struct FileOpenRequest {
  std::string filter;         // "description|pattern"
  std::string title;
  std::string initialFolder;  // a Windows path text
};

class CorrectionScreen {
 public:
  // The file-open dialog: the chosen file's path, "" when no file was chosen, nullopt when the
  // dialog was cancelled.
  std::function<std::optional<std::string>(const FileOpenRequest&)> openFile;
  // Shows the screen again with fresh texts (Display).
  std::function<void()> display;
  // Hides the screen and shows the setup screen.
  std::function<void()> closeToSetup;

  // The notes of Label1 and the caption of cmdSelectFile(0) for the table in use.
  static std::string notesText();
  static std::string selectFileCaption();

  void selectFileClicked();  // import
  void removeClicked();
  void closeClicked();       // "Done"
};

// The screen itself (a child screen of the frame, proportionally resized).
class frmCorrection : public ui::Screen {
  Q_OBJECT
 public:
  explicit frmCorrection(ui::MdiFrame& frame);
  ~frmCorrection() override;

  // Shows the screen in front, sized to the frame, with fresh texts.
  void Display();
  // The setup screen's Display, run by "Done" after the screen hides (default: the frame's
  // screen "frmSetup").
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
