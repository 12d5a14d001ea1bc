// The labels: the label settings and printer (the printing slot) on the desktop's default
// printer, and the two screens that edit their settings.
#include "app/wiring.h"
#include "config/messages.h"
#include "config/screen_names.h"
#include "cutlist/layout.h"
#include "labels/frm_cq_labels.h"
#include "labels/frm_print_setup.h"
#include "labels/label_printer.h"
#include "platform/printing/qt_printer.h"

namespace tsst {

void wireLabels(Station& s, StationApis& apis, const BuiltPtr& built,
                const std::shared_ptr<cutlist::LayoutColumnNames>& columns) {
  // The label settings name their field slots from the layout's column names.
  Notices& notices = s.notices();
  // Labels print on the desktop's default printer.
  auto paper = std::make_shared<printing::QtPrinter>();
  auto labels = std::make_shared<LabelPrinter>(
      s.services(), [columns](long idNum) { return columns->ByIDNum(idNum); },
      [&notices](const std::string& text) { notices.ShowRedMessageWhereItIs(text); },
      LabelPrinter::Calls{apis.cutListRun, apis.autoPusher, apis.inkJet, s.runs()}, *paper);
  apis.subsystems.push_back(paper);
  apis.subsystems.push_back(labels);
  apis.printing.wire(*labels);
  built->labels = labels.get();
}

void registerLabelScreens(StationOptions& options, StationApis& apis, const BuiltPtr& built) {
  // The label settings and printer setup screens edit the label settings the wiring made.
  options.screens[screen::frmCQLabels] = [built](Station& s) -> ui::Screen* {
    return new frmCQLabels(s.parentForm(), s.services(), *built->labels, s.notices());
  };
  options.screens[screen::frmPrintSetup] = [built, &apis](Station& s) -> ui::Screen* {
    return new frmPrintSetup(s.parentForm(), s.services(), *built->labels, s.notices(), apis.inkJet);
  };
}

}  // namespace tsst
