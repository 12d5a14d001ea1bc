#pragma once
// The formula preset editor (frmCalcEntry): one preset of AutoCalc.ini (its picture, formula
// and label), typed with its own 52-key keyboard, whose rules are FormulaKeyboard. Opened by
// the Auto Calc screen in define mode; Save (once the formula parses) and Cancel end define
// mode there.
#include <QString>
#include <functional>
#include <map>

#include "config/ui/form_resize.h"
#include "platform/ui/screen.h"
#include "presets/formula_keyboard.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tsst {
class Services;
}

namespace tsst::presets {

class frmImages;

class frmCalcEntry : public ui::Screen {
  Q_OBJECT
 public:
  // images: the Auto Calc screen, made after the editor in the station's table.
  frmCalcEntry(ui::MdiFrame& frame, Services& services, std::function<frmImages*()> images);
  ~frmCalcEntry() override;

  void Display() override;

  const FormulaKeyboard& keyboard() const { return keys_; }
  // A key by its control name ("Command39").
  QPushButton* key(const QString& name) const;
  // The preset edited: AutoCalcPage * 12 + SelectedPictureIndex.
  int PresetKey() const;

  QLabel* Label1;
  QLabel* Image1;
  QLabel* Label5;
  QLineEdit* txtExpression;
  QLineEdit* Text1;  // Text1(0)
  QPushButton* Command9;
  QPushButton* cmdSave;
  QPushButton* cmdCancel;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void buildKeys();
  QPushButton* addKey(const QString& name, const QString& caption, double left, double top,
                      double width, uint32_t face);
  void apply(const CalcKeyAction& action);
  void focusBox(CalcBox box);
  void showCaptions();
  void filterFormulaEdit(const QString& edited);
  void cmdSave_Click();
  void cmdCancel_Click();
  void Command9_Click();

  Services& services_;
  std::function<frmImages*()> images_;
  clsFormResize cFormResize;
  FormulaKeyboard keys_;
  QString formulaBefore_;  // the formula box's text before the edit under way
  std::map<QString, QPushButton*> keyButtons_;
  std::map<char, QPushButton*> letters_;
};

}  // namespace tsst::presets
