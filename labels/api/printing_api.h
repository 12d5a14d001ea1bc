#pragma once
// Label printing as the rest of the station uses it: the printer settings and the paper printer.
// Until label printing is built the stand-in answers "no printer" and notes what it is asked to
// print.
#include <string>

#include "config/api/subsystem_api.h"

namespace tsst {

class PrintingApi : public SubsystemApi {
 public:
  // 0 no printer, 1 paper label printer, 2 ink-jet printer.
  virtual long CurrentPrinterState() { return 0; }
  // Labels are printed at all.
  virtual bool LabelPrintingEnabled() { return false; }
  // The printer selection is the ink-jet printer, and the ink-jet printer's port.
  virtual bool InkJetPrinterSelected() { return CurrentPrinterState() == 2; }
  virtual int InkJetPort() { return 0; }
  // Selects the printer in memory only (0 none, 1 paper labels, 2 ink-jet printer).
  virtual void SetPrinterState(long state) { note("SetPrinterState(" + std::to_string(state) + ")"); }
  // The paper label font size, the empty lines before a label or ticket, and the left margin as
  // that many spaces.
  virtual long PaperFontSize() { return 0; }
  // The paper label font's name.
  virtual std::string PaperFontName() { return {}; }
  virtual long PaperBlankLines() { return 0; }
  virtual std::string PaperMarginSpaces() { return {}; }
  // The default paper printer: the font size of what follows, one printed line (empty for a
  // blank line), and the end of the document (it goes to the printer).
  virtual void PrinterFontSize(long size) { note("Printer.FontSize=" + std::to_string(size)); }
  virtual void PrinterFontName(const std::string& name) { note("Printer.FontName=" + name); }
  virtual void PrinterPrint(const std::string& line) { note("Printer.Print:" + line); }
  virtual void PrinterEndDoc() { note("Printer.EndDoc"); }
};

}  // namespace tsst
