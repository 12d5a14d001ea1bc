/*
 * Asks for a font family and size and gives back the choice, or nothing. Unless the program is
 * ending, ChooseFont hands the request to the installed FontDialogs object or, with none
 * installed, to a modal Qt dialog built for that one call. The scripted variant installs itself
 * when constructed and puts its predecessor back when destroyed, so nested ones must be destroyed
 * in reverse order of creation.
 */
#include "platform/ui/font_dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/host/termination.h"

#include "platform/msgbox/msgbox.h"

namespace tsst::ui {

namespace {

FontDialogs* inForce = nullptr;

// A family list and a size box with OK and Cancel.
std::optional<FontChoice> showDialog(QWidget* parent, const FontRequest& request) {
  QDialog dialog(parent);
  dialog.setObjectName("FontDialog");
  dialog.setWindowTitle("Font");
  auto* families = new QListWidget(&dialog);
  families->setObjectName("lstFamilies");
  QStringList names = QFontDatabase::families();
  for (const std::string& extra : request.extraFamilies) names << QString::fromStdString(extra);
  names.removeDuplicates();
  names.sort(Qt::CaseInsensitive);
  families->addItems(names);
  // Without the case-sensitive flag this match ignores case, so a request for "arial" selects
  // "Arial"; a name that is not in the list selects nothing.
  const auto current = families->findItems(QString::fromStdString(request.name), Qt::MatchFixedString);
  if (!current.isEmpty()) families->setCurrentItem(current.first());
  auto* size = new QComboBox(&dialog);
  size->setObjectName("cmbSize");
  size->setEditable(true);
  for (int pt : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    size->addItem(QString::number(pt));
  size->setEditText(QString::number(request.size));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* form = new QFormLayout;
  form->addRow("Font:", families);
  form->addRow("Size:", size);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(form);
  layout->addWidget(buttons);
  KeepOverModalOnTop(dialog);
  if (dialog.exec() != QDialog::Accepted || !families->currentItem()) return std::nullopt;
  bool ok = false;
  const double pt = size->currentText().toDouble(&ok);
  if (!ok || pt <= 0) return std::nullopt;
  return FontChoice{families->currentItem()->text().toStdString(), pt};
}

}  // namespace

std::optional<FontChoice> ChooseFont(QWidget* parent, const FontRequest& request) {
  // Once the program is ending nobody is asked: no font is chosen.
  if (programEnding()) return std::nullopt;
  return inForce ? inForce->choose(parent, request) : showDialog(parent, request);
}

void setFontDialogs(FontDialogs* dialogs) { inForce = dialogs; }

ScriptedFontDialogs::ScriptedFontDialogs() : previous_(inForce) { setFontDialogs(this); }
ScriptedFontDialogs::~ScriptedFontDialogs() { setFontDialogs(previous_); }

std::optional<FontChoice> ScriptedFontDialogs::choose(QWidget*, const FontRequest& request) {
  requests_.push_back(request);
  if (answers_.empty()) return std::nullopt;
  // Moved out before pop_front destroys the element; a queued nullopt is used up like any other
  // answer.
  auto a = std::move(answers_.front());
  answers_.pop_front();
  return a;
}

}  // namespace tsst::ui
