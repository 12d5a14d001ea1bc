#pragma once
// The processor's error window "Error Warning": the mapping checks, the default mappings and the
// conversion write what they find into its report and show it. A window of its own, centred on
// the desktop, shown without blocking; CLOSE only hides it, so the report stays until the next
// ClearLog. It is built once with the station and lives until the program ends.
#include <QString>

#include "platform/ui/screen.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tsst::parts_processor {

class frmPLPErrorLog : public ui::Screen {
  Q_OBJECT
 public:
  explicit frmPLPErrorLog(ui::MdiFrame& frame);

  // Empties the report.
  void ClearLog();
  // Adds newInfo after the report (atBottom) or before it; nothing goes between the two, so
  // callers put their own line breaks into newInfo.
  void AddInfo(const QString& newInfo, bool atBottom);
  // The report as it stands.
  QString report() const;
  // Centres the window on the desktop, shows it without blocking and brings it to the front.
  void Display() override;

  QLabel* Label1;
  QPlainTextEdit* txtErrors;
  QPushButton* cmdClose;

 private:
  QString report_;  // exactly as written, line breaks as the callers gave them
};

}  // namespace tsst::parts_processor
