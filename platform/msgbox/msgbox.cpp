/*
 * Puts a question to the operator and turns the button pressed into a MsgResult. MsgBox,
 * MsgBoxDefault and ShowMsgBox all end in shown(), which hands the request to the installed
 * MessageBoxes or, with none installed, to the Qt box. The pointer behind current() is the state
 * they share, and ScriptedMessageBoxes swaps itself in there for its lifetime. A box being shown
 * can also be ended from elsewhere through BreakOff, which leaves its mark as a property on the
 * widget for show() to read.
 */
#include "platform/msgbox/msgbox.h"

#include "platform/host/termination.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QWindow>

namespace tsst {

namespace {

// Returned by reference so that setMessageBoxes can assign through it; nullptr stands for the Qt
// boxes.
MessageBoxes*& current() {
  static MessageBoxes* b = nullptr;
  return b;
}

class QtMessageBoxes : public MessageBoxes {
 public:
  MsgResult show(const MsgRequest& r) override {
    QMessageBox box;
    // Read as written: a message naming what the operator typed ("a<b") is no markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(r.text));
    box.setWindowTitle(QString::fromStdString(MsgBoxTitle(r)));
    switch (r.icon) {
      case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
      case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
      case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
      case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
      case MsgIcon::None: break;
    }
    switch (r.buttons) {
      case MsgButtons::OK: box.setStandardButtons(QMessageBox::Ok); break;
      case MsgButtons::OKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
      case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
      case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    if (r.buttons == MsgButtons::YesNo) {
      // A question of Yes or No has no close box: only the operator's answer ends it, never a
      // window manager's close taken for No.
      box.setWindowFlag(Qt::CustomizeWindowHint);
      // CustomizeWindowHint drops the default window decorations, so the title bar has to be asked
      // for again.
      box.setWindowFlag(Qt::WindowTitleHint);
      box.setWindowFlag(Qt::WindowCloseButtonHint, false);
    }
    if (r.systemModal) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Must come before exec(): once this box is up, it would itself be the modal window looked at.
    KeepOverModalOnTop(box);
    // Follows setStandardButtons because Qt can only make a button the default once the box holds
    // it.
    if (r.defaultButton) {
      switch (*r.defaultButton) {
        case MsgResult::OK: box.setDefaultButton(QMessageBox::Ok); break;
        case MsgResult::Cancel: box.setDefaultButton(QMessageBox::Cancel); break;
        case MsgResult::Yes: box.setDefaultButton(QMessageBox::Yes); break;
        case MsgResult::No: box.setDefaultButton(QMessageBox::No); break;
      }
    }
    // Set before exec(), which does not return until the box is over.
    if (r.notAnsweredOnBreakOff) MarkNotAnsweredOnBreakOff(box);
    const int pressed = box.exec();
    // Broken off, or gone with the program's end: no button was pressed.
    if (BrokenOff(box) || programEnding()) return MsgResult::Cancel;
    // A broken-off box ends with QDialog::Rejected, which is 0 and matches no case here: without
    // the check above it would come back as OK.
    switch (pressed) {
      case QMessageBox::Cancel: return MsgResult::Cancel;
      case QMessageBox::Yes: return MsgResult::Yes;
      case QMessageBox::No: return MsgResult::No;
      default: return MsgResult::OK;
    }
  }
};

MsgResult defaultAnswer(MsgButtons b) {
  return b == MsgButtons::YesNo || b == MsgButtons::YesNoCancel ? MsgResult::Yes : MsgResult::OK;
}

}  // namespace

// Call it before the dialog is shown: changing window flags hides a widget that is already
// visible.
void KeepOverModalOnTop(QWidget& dialog) {
  const QWindow* modal = QGuiApplication::modalWindow();
  if (modal && modal->flags().testFlag(Qt::WindowStaysOnTopHint))
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
}

namespace {
constexpr const char* kNotAnsweredOnBreakOff = "tsstNotAnsweredOnBreakOff";
constexpr const char* kBrokenOff = "tsstBrokenOff";
}  // namespace

void MarkNotAnsweredOnBreakOff(QWidget& box) { box.setProperty(kNotAnsweredOnBreakOff, true); }
// A box never marked has no such property; the invalid QVariant reads as false.
bool NotAnsweredOnBreakOff(const QWidget& box) {
  return box.property(kNotAnsweredOnBreakOff).toBool();
}

void BreakOff(QWidget& box) {
  box.setProperty(kBrokenOff, true);
  // Neither Yes nor No: the dialog's loop ends with no button pressed.
  if (auto* dialog = qobject_cast<QDialog*>(&box)) dialog->done(QDialog::Rejected);
}
bool BrokenOff(const QWidget& box) { return box.property(kBrokenOff).toBool(); }

std::string MsgBoxTitle(const MsgRequest& request) { return request.title.value_or("TSST"); }

namespace {
// The ending check comes before the choice of boxes, so scripted ones neither record the request
// nor use up an answer then.
MsgResult shown(const MsgRequest& request) {
  // Once the program is ending nobody is asked: the box would go with it unanswered.
  if (programEnding()) return MsgResult::Cancel;
  static QtMessageBoxes real;
  MessageBoxes* b = current() ? current() : &real;
  return b->show(request);
}
}  // namespace

MsgResult MsgBox(const std::string& text, MsgButtons buttons, std::optional<std::string> title,
                 MsgIcon icon, bool systemModal) {
  // Filled by position, so the order of MsgRequest's fields matters; the default button stays
  // unset and notAnsweredOnBreakOff false.
  return shown({text, buttons, std::move(title), icon, systemModal});
}

MsgResult MsgBoxDefault(const std::string& text, MsgButtons buttons, MsgResult defaultButton,
                        std::optional<std::string> title) {
  MsgRequest request{text, buttons, std::move(title), MsgIcon::None, false};
  request.defaultButton = defaultButton;
  return shown(request);
}

MsgResult ShowMsgBox(const MsgRequest& request) { return shown(request); }

void setMessageBoxes(MessageBoxes* boxes) { current() = boxes; }

// Saves the boxes in force before replacing them, so instances can nest: with A then B, destroying
// B puts A back. They must go in reverse order of creation.
ScriptedMessageBoxes::ScriptedMessageBoxes() : previous_(current()) { setMessageBoxes(this); }
ScriptedMessageBoxes::~ScriptedMessageBoxes() { setMessageBoxes(previous_); }

MsgResult ScriptedMessageBoxes::show(const MsgRequest& request) {
  shown_.push_back(request);
  // With the queue empty, a YesNo request whose defaultButton is No gives No; with none set it
  // gives Yes.
  if (answers_.empty()) return request.defaultButton.value_or(defaultAnswer(request.buttons));
  MsgResult r = answers_.front();
  answers_.pop_front();
  return r;
}

std::vector<std::string> ScriptedMessageBoxes::texts() const {
  std::vector<std::string> t;
  for (const auto& r : shown_) t.push_back(r.text);
  return t;
}

}  // namespace tsst
