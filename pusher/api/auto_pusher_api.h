#pragma once
// What the rest of the station uses of the auto-pusher screen (the bar-program editor of pusher
// mode): its shared values and the few things other screens ask it to do. The touch-keyboard
// dialogs read and write these instead of reaching into the screen's controls.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "config/api/subsystem_api.h"

namespace tsst {

// The file-name dialog's answer: a number or a text. The number 0 is "no answer yet" (the save
// operation sets it before it shows the dialog), the number -1 "cancelled", and a text is the
// chosen name, which always ends in ".csv".
class KeyboardAnswer {
 public:
  KeyboardAnswer() = default;
  static KeyboardAnswer none() { return KeyboardAnswer(); }
  static KeyboardAnswer cancelled() { return KeyboardAnswer(-1); }
  static KeyboardAnswer name(std::string text) { return KeyboardAnswer(std::move(text)); }

  bool isText() const { return isText_; }
  // The number held (0 while it holds a text).
  int number() const { return isText_ ? 0 : number_; }
  bool isNone() const { return !isText_ && number_ == 0; }
  bool isCancelled() const { return !isText_ && number_ == -1; }
  const std::string& text() const { return text_; }

  bool operator==(const KeyboardAnswer&) const = default;

 private:
  explicit KeyboardAnswer(int n) : number_(n) {}
  explicit KeyboardAnswer(std::string t) : isText_(true), text_(std::move(t)) {}
  bool isText_ = false;
  int number_ = 0;
  std::string text_;
};

// The four label texts of one cut row; element k is label k + 1.
using PusherCutLabels = std::array<std::string, 4>;

class AutoPusherApi : public SubsystemApi {
 public:
  // Cut rows of the bar program: the label table has 51 (0 to 50); the screen shows a length
  // box and a "Set Label" button for the first 42 (0 to 41).
  static constexpr int kLabelRows = 51;
  static constexpr int kCutRows = 42;

  // Values of PusherActiveField that name a box other than a cut row's length box.
  static constexpr int16_t kAddCutField = 100;
  static constexpr int16_t kLoadPositionField = 101;
  static constexpr int16_t kOverallLengthField = 102;
  static constexpr int16_t kQuantityField = 103;
  static constexpr int16_t kLeadTrimField = 104;

  // The full path of the bar program on the screen (the "File Name:" label); empty for a new
  // bar.
  virtual std::string FileName() const = 0;

  // The text of cut row's length box, in display units as typed on the keypad.
  virtual std::string CutLength(int row) const = 0;

  // The four label texts kept for cut row (0 to 50); a row never set reads as four empty texts.
  virtual PusherCutLabels CutLabels(int row) const = 0;
  virtual void SetCutLabels(int row, const PusherCutLabels& labels) = 0;

  // The box the screen's number keypad writes to: 0 to 50 a cut row's length box, else one of
  // the k...Field values above. Each box sets it when it takes the focus.
  virtual int16_t PusherActiveField() const = 0;
  virtual void SetPusherActiveField(int16_t field) = 0;

  // The file-name dialog's answer, kept with the screen's save operation, which clears it,
  // shows the dialog and pumps events until it changes.
  virtual KeyboardAnswer KeyboardResult() const = 0;
  virtual void SetKeyboardResult(const KeyboardAnswer& answer) = 0;

  // The bar program has changes that are not saved: "Save Current Bar" is enabled.
  virtual void MarkBarUnsaved() = 0;

  // Shows the screen again: stops any run in progress, shows it in front sized to the frame,
  // redraws the cut rows and sets PusherActiveField to the overall-length box (102).
  virtual void Display() = 0;

  // Gives the focus to the add-cut length box. Called just before Display when a dialog
  // closes; a screen that is hidden at that moment gives the box the focus when it is shown.
  virtual void FocusAddCut() = 0;

  // The pieces stacked on the saw as the screen shows them: the copies of each paper label.
  virtual int16_t GetStackedQty() const = 0;
  // ---- What the pusher run uses ----
  // The number in the Load Pos box (display units), and one cut of the bar program counted
  // (its row in the program).
  virtual double LoadPos() const = 0;
  virtual void APPartCut(long row) = 0;
  // "Print Labels" as it was at the last LOAD: the bar's labels are printed at their cuts.
  virtual bool PrintLabels() const = 0;
  // ---- What the pusher run screen asks ----
  // After a run that was not cancelled: the next bar of an automatic run, or the end.
  virtual void CheckifAutoRun() = 0;
  // ---- What the settings read while the run's source is the auto pusher ----
  // The lead trim, and the load position less the overall length (display units).
  virtual double GetTrim() const = 0;
  virtual double GetLoadOffset() const = 0;
};

// Until the auto-pusher screen is built: a new bar with nothing typed and no answer.
class AutoPusherStandIn : public AutoPusherApi {
 public:
  std::string FileName() const override { return {}; }
  std::string CutLength(int) const override { return {}; }
  PusherCutLabels CutLabels(int) const override { return {}; }
  void SetCutLabels(int, const PusherCutLabels&) override {}
  int16_t PusherActiveField() const override { return 0; }
  void SetPusherActiveField(int16_t) override {}
  KeyboardAnswer KeyboardResult() const override { return {}; }
  void SetKeyboardResult(const KeyboardAnswer&) override {}
  void MarkBarUnsaved() override {}
  void Display() override {}
  void FocusAddCut() override {}
  int16_t GetStackedQty() const override { return 1; }
  double LoadPos() const override { return 0; }
  void APPartCut(long) override {}
  bool PrintLabels() const override { return false; }
  void CheckifAutoRun() override {}
  double GetTrim() const override { return 0; }
  double GetLoadOffset() const override { return 0; }
};

}  // namespace tsst
