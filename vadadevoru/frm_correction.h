#pragma once
// The error-correction screen: shows which correction file is in use, imports a new one
// (checked first, copied into the data folder, then loaded) or removes it.
//
// CorrectionScreen holds the logic and is driven by tests without a window; FrmCorrection is the
// window, whose controls carry the names the rest of the station uses (Label1, cmdSelectFile_0,
// cmdRemove_0, cmdClose).
#include <QWidget>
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

class FrmCorrection : public QWidget {
  Q_OBJECT
 public:
  explicit FrmCorrection(QWidget* parent = nullptr);

  // Shows the screen in front, sized to the frame (when frameSize is set) and with fresh texts.
  void Display();
  // The frame's inner size in twips, for Display's sizing.
  std::function<std::pair<double, double>()> frameSize;
  // The setup screen's Display, run by "Done" after the screen hides.
  std::function<void()> showSetup;

  CorrectionScreen& logic() { return logic_; }
  QLabel* Label1 = nullptr;
  QPushButton* cmdSelectFile0 = nullptr;
  QPushButton* cmdRemove0 = nullptr;
  QPushButton* cmdClose = nullptr;

 private:
  void refreshTexts();
  CorrectionScreen logic_;
};

}  // namespace tsst
