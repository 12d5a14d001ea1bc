#pragma once
// "Convert a Parts File (Comma Delimited) to a TalaStop Parts File": OPEN reads an outside list
// into the working table and shows it with the parts criteria applied, the criteria grid beside
// it to edit them in place ("Apply Criteria" applies them again); CREATE writes the valid rows
// into a new parts-list database chosen in a save dialog; DONE and the close box store the
// screen's settings and go back to the menu. A window of its own, sized from the desktop work
// area, loaded once and kept (hidden) until the program ends. The automatic conversion
// prepares it hidden (Display(false)) and runs its steps without a dialog, on the options the
// settings store holds, never on the hidden controls.
//
// Every step traps its own errors and shows "Error: n, desc, src" (OK, no title of its own);
// the caller goes on with its next step. The shared state and the data steps are
// ConversionSession's; the window holds the controls and their wiring.
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "parts_processor/conversion/conversion_session.h"
#include "platform/host/off_loop.h"
#include "platform/ui/screen.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tsst::ui {
class BoundGrid;
}

namespace tsst::parts_processor {

class PartsProcessor;

class frmPLPProcessPartsFile : public ui::Screen {
  Q_OBJECT
 public:
  struct Calls {
    std::function<void()> showMenu;
    // The stored mapping's check: true when it has errors, its findings written into the error
    // window; and the error window brought up.
    std::function<bool()> mappingHasErrors;
    std::function<void()> showErrorLog;
    // Where the import reports its rejected lines: the error window.
    ImportLog log;
    // The file the run screen has open ("" when none).
    std::function<std::string()> runScreenFile;
    // CREATE TALASTOP PROCESS FILE(S): the processor extras' process files over the working
    // table (nothing when empty), given the connection and the name last opened. True when it
    // emptied the working table.
    std::function<bool(std::shared_ptr<db::Connection>, const std::string&)> createProcessFiles;
  };
  // What the import, the criteria and the parts grid's read work on: plain values read on the
  // loop before the work starts, from the screen's controls (OPEN, Apply Criteria) or, for the
  // automatic conversion, from the stored settings. The work off the loop reads no control.
  struct ConversionOptions {
    long skipLines = 0;
    int lengthOption = 0;  // 0 none, 1 inches to millimetres, 2 millimetres to inches
    std::array<std::string, 2> thresholds;  // the space balls' lengths, as texts
    bool gridShown = false;                 // the parts grid shows the rows: read them for it
  };
  // The options as the settings store holds them (what the automatic conversion uses).
  ConversionOptions StoredOptions() const;

  // notices: what the import and the criteria tell and ask, and the error box.
  frmPLPProcessPartsFile(ui::MdiFrame& frame, PartsProcessor& processor, Calls calls,
                         OperatorNotices& notices);
  ~frmPLPProcessPartsFile() override;

  // Display(true).
  void Display() override { Display(true); }
  // Prepares the screen afresh (settings shown, working table emptied, mapping, criteria,
  // processes and materials read); shows it only when visible.
  void Display(bool visible);
  void SizeForm();
  void ConnectToDB();
  void GetRS();
  void DisplayRSInGrid();
  void GetPartsCriteriaRS();
  void GetProcessRS();
  void SetProcessDropDown();
  void DisplayPartsCriteria();
  void GetMaterialsRS();
  void DeleteAllPartsFromTemplateFile();
  void GetExtraSpaceBalls();
  void UpdateSpaceBalls();
  // The stored mapping's check; the connection made anew first.
  void CheckForValidMapping(bool& isError);

  void cmdOpenPartsFile_Click();
  void cmdCreateTOPartsFile_Click();
  void cmdCreateProcessFiles_Click();
  void cmdApplyCriteria_Click();
  void cmdCheckScribes_Click();
  void cmdCheckSpaceBalls_Click();
  void cmdDone_Click() {
    if (!longWorkRunning()) Shutdown();
  }
  void Shutdown();

  // ---- The automatic conversion's steps ----
  // Step 0's part on this screen: the mapping checked (the error window up on errors) and the
  // screen prepared hidden whatever the check found; true when the mapping has no errors.
  bool AutoProcessPartsFile();
  bool AUTOOpenPartsFile(const std::string& path, const std::string& fileTitle);
  bool AUTOCreateTOPartsFile(const std::string& path);
  void AutoShutdown();

  // The skip box's procedures.
  void LoadSkipXLinesCombo();
  void SetSkipFirstXLines();
  // True (the message shown) when the box holds no whole number of 0 or more.
  bool NotValidSkipLinesValue();
  void UpdateSkipFirstXRows();

  ConversionSession& session() { return session_; }
  int LengthCol() const { return layout_.lengthCol; }
  int ScribesCol() const { return layout_.scribesCol; }
  int SpaceBallsCol() const { return layout_.spaceBallsCol; }

  QLabel *Label3, *lblFileOpened;
  QGroupBox* Frame1;
  ui::BoundGrid* fgPartsCriteria;
  QPushButton *cmdDone, *cmdApplyCriteria, *cmdCheckSpaceBalls, *cmdCheckScribes;
  QGroupBox* fraSpaceBalls;
  std::array<QLineEdit*, 2> txtExtraSpaceBalls{};
  QCheckBox* chkAskIfValid;
  QLabel *Label4, *Label5;
  QComboBox* cmboSkipXLines;
  std::array<QRadioButton*, 3> optLengthConversion{};
  QPushButton* cmdOpenPartsFile;
  ui::BoundGrid* fgPartsFile;
  QPushButton *cmdCreateTOPartsFile, *cmdCreateProcessFiles;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  template <class F>
  bool trap(F&& step);
  // A step of work off the loop that traps its own error into told, as trap shows it.
  template <class F>
  bool trapInto(DeferredNotices& told, F&& step);
  // Work on the session off the loop, the wait screen up; what it told shown afterwards. False
  // when other long work ran and nothing was done.
  bool offLoop(const std::function<void(DeferredNotices& told)>& work);
  // The working rows read for the parts grid when it shows them (gridShown, as the loop saw the
  // screen before the work started).
  void readRowsForGrid(DeferredNotices& told, bool gridShown);
  // The options the screen's controls show, read on the loop.
  ConversionOptions shownOptions() const;
  // True (the message shown) when the skip count is no whole number of 0 or more.
  bool refusedSkipLines(const std::string& text, long& value);
  void unbindGrids();
  long askIfValidTicked() const;
  int lengthOption() const;
  std::array<std::string, 2> thresholdTexts() const;
  void setThresholdTexts(const std::array<std::string, 2>& texts);
  // The list at path imported with options, the criteria applied, both grids shown again; the
  // thresholds the criteria rewrote are kept in options.
  bool importList(const std::string& path, const std::string& fileTitle, bool requireAllLines,
                  ConversionOptions& options);
  // The valid rows written and copied to path; the working table emptied only after both.
  bool writeTarget(const std::string& path);
  void checkMarks(bool scribes);

  PartsProcessor& processor_;
  Calls calls_;
  OperatorNotices& notices_;
  ConversionSession session_;
  PartsGridLayout layout_;
  long askIfValidShown_ = 0;
  // The automatic conversion's options, read from the settings store when it prepares the
  // screen and stored again at its end.
  ConversionOptions autoOptions_;
};

}  // namespace tsst::parts_processor
