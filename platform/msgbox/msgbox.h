#pragma once
// Message boxes through one interface, so that tests answer them by script.
#include <deque>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace tsst {

// A dialog about to be shown while a window kept on top of the others stands modal (the red box,
// a screen standing in front of every window) is kept on top too: it comes over that window, as
// the modal window shown last must, not beneath it.
void KeepOverModalOnTop(QWidget& dialog);

enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgResult { OK = 1, Cancel = 2, Yes = 6, No = 7 };

struct MsgRequest {
  std::string text;
  MsgButtons buttons = MsgButtons::OK;
  // No title given: the program's name; a title given, even an empty one, as it is.
  std::optional<std::string> title;
  MsgIcon icon = MsgIcon::None;
  bool systemModal = false;
  // The button Enter presses (unset: the first); a scripted box with no answer queued gives it.
  std::optional<MsgResult> defaultButton{};
  // A question whose answer would throw away what the operator typed ("Save File before
  // Exiting?"): a stop breaking the work off (the E-stop, a start-up) never answers it for the
  // operator. It goes, answered Cancel, and the caller leaves the work as it was, to ask again.
  bool notAnsweredOnBreakOff = false;
};

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual MsgResult show(const MsgRequest& request) = 0;
};

// A box marked so is answered Cancel by a stop breaking the work off (ui::closeDialogs), which
// calls BreakOff on it; whether it was.
void MarkNotAnsweredOnBreakOff(QWidget& box);
bool NotAnsweredOnBreakOff(const QWidget& box);
void BreakOff(QWidget& box);
bool BrokenOff(const QWidget& box);

// Shows a modal message box and returns the button pressed (once the program is ending none is
// shown, and the answer is Cancel, no button). Its text is shown as written, never
// read as markup.
MsgResult MsgBox(const std::string& text, MsgButtons buttons = MsgButtons::OK,
                 std::optional<std::string> title = std::nullopt, MsgIcon icon = MsgIcon::None,
                 bool systemModal = false);
// The same box with the button Enter presses (a question whose safe answer is No).
MsgResult MsgBoxDefault(const std::string& text, MsgButtons buttons, MsgResult defaultButton,
                        std::optional<std::string> title = std::nullopt);
// Shows the request as it stands (its default button, its modality).
MsgResult ShowMsgBox(const MsgRequest& request);
// The window title a box shows: the one given, else the program's name.
std::string MsgBoxTitle(const MsgRequest& request);

// Installs the boxes in force (nullptr: the real Qt boxes). The caller keeps ownership.
void setMessageBoxes(MessageBoxes* boxes);

// Test boxes: every box shown is recorded; answers are taken from a queue, and when it is
// empty the box's default answer (OK, or the first button) is given.
class ScriptedMessageBoxes : public MessageBoxes {
 public:
  ScriptedMessageBoxes();
  ~ScriptedMessageBoxes() override;
  MsgResult show(const MsgRequest& request) override;
  void answer(MsgResult r) { answers_.push_back(r); }
  const std::vector<MsgRequest>& shown() const { return shown_; }
  std::vector<std::string> texts() const;

 private:
  std::deque<MsgResult> answers_;
  std::vector<MsgRequest> shown_;
  MessageBoxes* previous_;
};

}  // namespace tsst
