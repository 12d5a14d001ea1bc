#pragma once
// Label printing as the rest of the station uses it: the printer settings and the paper printer.
#include <cstdint>
#include <string>

#include "platform/db/database.h"

#include "config/api/subsystem_api.h"
#include "platform/db/database.h"


namespace tsst {

class PrintingApi : public SubsystemApi {
 public:
  // 0 no printer, 1 paper label printer, 2 ink-jet printer.
  virtual long CurrentPrinterState() = 0;
  // Labels are printed at all.
  virtual bool LabelPrintingEnabled() = 0;
  // The printer selection is the ink-jet printer, and the ink-jet printer's port.
  virtual bool InkJetPrinterSelected() = 0;
  virtual int InkJetPort() = 0;
  // The ink-jet printer's port in memory only (the ink-jet port search sets it).
  virtual void SetInkJetPort(int port) = 0;
  // Text lines of an ink-jet label.
  virtual long InkJetLineCount() = 0;
  // LENGTH, WIDTH and THICKNESS printed as fractions of an inch.
  virtual bool DimsAsFractions() = 0;
  // Reloads every label setting from the print-settings database; reports its own failures.
  virtual void GetPrintLabelInfo() = 0;
  // Selects the printer in memory only (0 none, 1 paper labels, 2 ink-jet printer).
  virtual void SetPrinterState(long state) = 0;
  // The paper label font size, the empty lines before a label or ticket, and the left margin as
  // that many spaces.
  virtual long PaperFontSize() = 0;
  // The paper label font's name.
  virtual std::string PaperFontName() = 0;
  virtual long PaperBlankLines() = 0;
  virtual std::string PaperMarginSpaces() = 0;
  // The default paper printer: the font size of what follows, one printed line (empty for a
  // blank line), and the end of the document (it goes to the printer).
  virtual void PrinterFontSize(long size) = 0;
  virtual void PrinterFontName(const std::string& name) = 0;
  virtual void PrinterPrint(const std::string& line) = 0;
  virtual void PrinterEndDoc() = 0;

  // ---- Part labels ----
  // Prints the label of a part of the open list (parts: its tblParts rows; fileName: the list's
  // name without folder or extension). The parts' filter is empty again on return.
  virtual void PrintCutQueueLabel(db::Recordset& parts, int32_t autoIdNum, const std::string& fileName) = 0;
  // The part's on-screen label: its lines that are not empty, each led by a blank and ended by
  // a line break; "" when it cannot be composed (the error is shown in the red box). Each screen
  // shows it in its own box at the on-screen font size.
  virtual std::string OnScreenLabelText(db::Recordset& parts, int32_t autoIdNum,
                                        const std::string& fileName) = 0;
  // The four lines and two object texts of a part, for the pusher run to print after the cut.
  virtual void BuildPusherLabelText(db::Recordset& parts, int32_t autoIdNum, std::string& line1,
                                    std::string& line2, std::string& line3, std::string& line4,
                                    std::string& object1, std::string& object2) = 0;
  // Prints a pusher run's label on the selected printer (the ink-jet printer takes lines 1 and
  // 2 and the length it may print on).
  virtual void PrintPartLabel(const std::string& line1, const std::string& line2, const std::string& line3,
                              const std::string& line4, const std::string& object1,
                              const std::string& object2, double inkJetLength) = 0;
  // Prints the note that a piece of that length is not used.
  virtual void PrintNotBeingUsed(double gap) = 0;
  // The not-used gap and the ink-jet printer's two distances, in display units.
  virtual double NotBeingUsedGap() const = 0;
  virtual double InkJetHeadOffset() const = 0;
  virtual double InkJetLabelOffset() const = 0;
  // A decimal inch text as a whole number and 64ths.
  virtual std::string FormatAsFraction(const std::string& text) = 0;

  // ---- Ink-jet labels ----
  // The two ink-jet lines of a part (label slots 1 to 6 with their separators and leads, reduced
  // to what the printer takes); an error is shown in the red box and leaves the lines as they
  // were. The parts' filter is empty again on return.
  virtual void BuildInkJetLines(db::Recordset& parts, int32_t autoIdNum, std::string& line1,
                                std::string& line2) = 0;
};

// Until label printing is built: no printer, nothing printed.
class PrintingStandIn : public PrintingApi {
 public:
  long CurrentPrinterState() override { return 0; }
  bool LabelPrintingEnabled() override { return false; }
  bool InkJetPrinterSelected() override { return false; }
  int InkJetPort() override { return 0; }
  void SetInkJetPort(int) override {}
  long InkJetLineCount() override { return 0; }
  bool DimsAsFractions() override { return false; }
  void GetPrintLabelInfo() override {}
  void SetPrinterState(long) override {}
  long PaperFontSize() override { return 0; }
  std::string PaperFontName() override { return {}; }
  long PaperBlankLines() override { return 0; }
  std::string PaperMarginSpaces() override { return {}; }
  void PrinterFontSize(long) override {}
  void PrinterFontName(const std::string&) override {}
  void PrinterPrint(const std::string&) override {}
  void PrinterEndDoc() override {}
  void PrintCutQueueLabel(db::Recordset&, int32_t, const std::string&) override {}
  std::string OnScreenLabelText(db::Recordset&, int32_t, const std::string&) override { return {}; }
  void BuildPusherLabelText(db::Recordset&, int32_t, std::string&, std::string&, std::string&,
                            std::string&, std::string&, std::string&) override {}
  void PrintPartLabel(const std::string&, const std::string&, const std::string&, const std::string&,
                      const std::string&, const std::string&, double) override {}
  void PrintNotBeingUsed(double) override {}
  double NotBeingUsedGap() const override { return 0; }
  double InkJetHeadOffset() const override { return 0; }
  double InkJetLabelOffset() const override { return 0; }
  std::string FormatAsFraction(const std::string& text) override { return text; }
  void BuildInkJetLines(db::Recordset&, int32_t, std::string&, std::string&) override {}
};

}  // namespace tsst
