#pragma once
// The offset preset editor (frmOffsetsEntry): one item of Offsets.ini at a time (a preset's
// picture, offset and label, the picture of NONE, or the name of the page shown), typed with
// its own 44-key keyboard, whose rules are OffsetKeyboard. Opened by the Offsets Screen in
// define mode; Save and Cancel end define mode there.
#include <QString>
#include <map>

#include "config/ui/form_resize.h"
#include "platform/ui/screen.h"
#include "presets/offset_keyboard.h"
#include "presets/offsets_ini.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tsst::presets {

class frmNewOffsets;

class frmOffsetsEntry : public ui::Screen {
  Q_OBJECT
 public:
  frmOffsetsEntry(ui::MdiFrame& frame, frmNewOffsets& offsets);
  ~frmOffsetsEntry() override;

  // -1: the picture of NONE; 0: the preset at SelectedPictureIndex; else the page's name.
  void Display(int mode);
  void Display() override { Display(0); }

  void ShowUpper();
  void ShowLower();
  void EnableButtons();
  void DisableButtons();

  int EntryMode() const { return entryMode_; }
  const OffsetKeyboard& keyboard() const { return keys_; }
  // A key by its control name ("Command39").
  QPushButton* key(const QString& name) const;

  QLabel* Label1;
  QLabel* Label2;
  QLineEdit* txtOffset;
  QLabel* Label4;
  QLineEdit* Text1;  // Text1(0)
  QLabel* Image1;
  QLabel* Label5;
  QPushButton* Command9;
  QPushButton* cmdSave;
  QPushButton* cmdCancel;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void buildKeys();
  QPushButton* addKey(const QString& name, const QString& caption, double left, double top, double width);
  void apply(const KeyAction& action);
  void focusBox(EditorBox box);
  void showCaptions();
  void loadPicture(const std::string& stored);
  void cmdSave_Click();
  void cmdCancel_Click();
  void Command9_Click();

  frmNewOffsets& offsets_;
  clsFormResize cFormResize;
  OffsetKeyboard keys_;
  int entryMode_ = 0;
  std::string lastFolder_;
  std::map<QString, QPushButton*> keyButtons_;
  std::map<char, QPushButton*> letters_;
};

}  // namespace tsst::presets
