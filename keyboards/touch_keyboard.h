#pragma once
// The on-screen keyboard every keyboard screen hosts: letter keys, two-symbol keys, SPACE BAR,
// BACKSPACE, CLEAR, CAPS, SHIFT and, in a host with several fields, ENTER. The host gives it
// its text fields; every key changes the active field at its end and gives the focus back to
// it, and a field that takes the focus becomes the active one. The keys keep the same
// captions whatever the caps and shift state: the keyboard shows neither.
//
// The widget covers the key block only. Its keys are laid out in the host's twips (the block's
// first row at 1680, its first key at 360); the widget sits at the block's corner, so a host
// places it with place() and the keys land where the layout puts them.
#include <QWidget>
#include <vector>

#include "keyboards/keyboard_logic.h"
#include "platform/ui/twips.h"

class QLineEdit;
class QPushButton;

namespace tsst::keyboards {

class TouchKeyboard : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    bool enterKey = false;           // ENTER (Command52), for hosts with several fields
    double spaceBarHeight = 375;     // twips
  };

  // The block's top-left corner in host twips.
  static constexpr double kLeft = 360;
  static constexpr double kTop = 1680;

  TouchKeyboard(QWidget* host, Options options);

  // The host's fields, Text1(0) first, in the order ENTER walks them.
  void setFields(std::vector<QLineEdit*> fields);
  const std::vector<QLineEdit*>& fields() const { return fields_; }
  QLineEdit* activeField() const;

  // Caps, shift and the active field, as the host exposes them.
  KeyboardLogic& state() { return logic_; }
  const KeyboardLogic& state() const { return logic_; }

  // The operations of the keys, for the host and its own keys.
  void PressLetterKey(QChar letter);
  void PressSymbolKey(QChar lower, QChar upper);
  void PressSpaceBar();
  void PressBackspace();
  void PressClear();
  void PressCaps();
  void PressShift();
  void NextField();
  void SetActiveField(int index);
  void ResetKeyboard();
  // Caret after the last character of the active field, and the focus to it.
  void closingStep();

  // A key of the block by its control name ("Command39").
  QPushButton* key(const QString& name) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPushButton* addKey(const QString& name, const QString& caption, double left, double top,
                      double width, double height, bool wrapped = false);
  void setActiveText(const QString& text);

  KeyboardLogic logic_;
  std::vector<QLineEdit*> fields_;
};

}  // namespace tsst::keyboards
