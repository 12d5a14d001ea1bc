#pragma once
// The label settings: one set for the whole run, loaded from PrintLabels.mdb by
// GetPrintLabelInfo, written back by SavePrintLabelInfo, and changed in between only in memory
// through the setters. No accessor checks or bounds its value.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "labels/api/printing_api.h"

namespace tsst {

class Services;
namespace db {
class Connection;
}
namespace printing {
class Printer;
}

class LabelSettings : public PrintingStandIn {
 public:
  // The parts-list column a layout row names by its IDNum (empty when there is none).
  using FieldNameLookup = std::function<std::string(long idNum)>;
  // How a failed load is shown to the operator (the red box, where it stands).
  using ErrorReport = std::function<void(const std::string& text)>;

  LabelSettings(Services& services, FieldNameLookup fieldName, ErrorReport report);

  // Label layout, rebuilt by every load: element 0 is empty, element k the k-th row.
  std::vector<std::string> LabelFieldNames;
  std::vector<std::string> LabelSeparators;

  // Reads the field slots, separators and named settings. A failure stops the load where it
  // happened (what was loaded keeps its new value) and goes to the red box.
  void GetPrintLabelInfo() override;
  // Writes the named settings (all but FONTNAME and the ink-jet printer's own) on the caller's
  // connection inside one transaction: a failure leaves the file as it was and raises vb::Error.
  void SavePrintLabelInfo(const std::shared_ptr<db::Connection>& conn);

  // Paper labels and tickets.
  std::string PaperFontName() override { return paperFontName_; }
  long PaperFontSize() override { return paperFontSize_; }
  int32_t PaperLeftMargin() const { return paperLeftMargin_; }
  std::string PaperMarginSpaces() override { return paperMarginSpaces_; }
  long PaperBlankLines() override { return paperBlankLines_; }
  int32_t OnScreenFontSize() const;
  void SetOnScreenFontSize(int32_t size);
  bool LabelPrintingEnabled() override { return printLabels_; }
  void SetLabelPrintingEnabled(bool on) { printLabels_ = on; }
  bool DimsAsFractions() override { return dimsAsFractions_; }
  void SetDimsAsFractions(bool on) { dimsAsFractions_ = on; }

  // Printer choice and the ink-jet printer.
  long CurrentPrinterState() override { return printerState_; }
  bool NoPrinterSelected() const { return noPrinter_; }
  bool PaperPrinterSelected() const { return paperPrinter_; }
  bool InkJetPrinterSelected() override { return inkJetPrinter_; }
  void SetPrinterState(long state) override;
  int InkJetPort() override { return inkJetPort_; }
  void SetInkJetPort(int port) override { inkJetPort_ = port; }
  long InkJetLineCount() override { return inkJetLineCount_; }
  void SetInkJetLineCount(int32_t count) { inkJetLineCount_ = count; }

  // The three distances: in display units (inches or millimetres) and as stored, in inches.
  double NotBeingUsedGap() const override { return toDisplay(notBeingUsedGapInches_); }
  void SetNotBeingUsedGap(double v) { notBeingUsedGapInches_ = toInches(v); }
  double NotBeingUsedGapInches() const { return notBeingUsedGapInches_; }
  void SetNotBeingUsedGapInches(double v) { notBeingUsedGapInches_ = v; }
  double InkJetHeadOffset() const override { return toDisplay(inkJetHeadOffsetInches_); }
  void SetInkJetHeadOffset(double v) { inkJetHeadOffsetInches_ = toInches(v); }
  double InkJetHeadOffsetInches() const { return inkJetHeadOffsetInches_; }
  void SetInkJetHeadOffsetInches(double v) { inkJetHeadOffsetInches_ = v; }
  double InkJetLabelOffset() const override { return toDisplay(inkJetLabelOffsetInches_); }
  void SetInkJetLabelOffset(double v) { inkJetLabelOffsetInches_ = toInches(v); }
  double InkJetLabelOffsetInches() const { return inkJetLabelOffsetInches_; }
  void SetInkJetLabelOffsetInches(double v) { inkJetLabelOffsetInches_ = v; }

  // The two label objects, index 0 and 1.
  struct LabelObject {
    std::string PrinterObjectType;
    double ObjectXOffset = 0;
    double ObjectYOffset = 0;
    int32_t ObjectBarCodeFontSize = 0;
    std::string BarCodeFontName;
    bool BarCodeAsterisks = false;
    bool BarCodeUppercase = false;
    bool BarCodeSpaceToComma = false;
    int32_t QRCodeSize = 0;
    int32_t QRCodeQuality = 0;
    bool ImageFieldHasExtension = false;
    std::string ImageExtension;
    double ImageWidth = 0;
    double ImageHeight = 0;
  };
  LabelObject& Object(int16_t i) { return objects_.at(static_cast<size_t>(i)); }
  const LabelObject& Object(int16_t i) const { return objects_.at(static_cast<size_t>(i)); }

  // Gives the paper printer the font when it has another; nothing without a printer.
  void SetPrinterFont(const std::string& fontName);

 protected:
  // The paper printer, once label printing is built over these settings.
  void usePrinter(printing::Printer& printer) { printer_ = &printer; }
  printing::Printer* printer() const { return printer_; }
  // Shows a failure where the red box stands.
  void reportError(const std::string& text);

 private:
  friend struct LabelSettingsAccess;
  double toDisplay(double inches) const;
  double toInches(double display) const;
  void setPaperLeftMargin(int32_t spaces);

  Services& services_;
  FieldNameLookup fieldName_;
  ErrorReport report_;
  std::string paperFontName_;
  int32_t paperFontSize_ = 0;
  int32_t paperLeftMargin_ = 0;
  std::string paperMarginSpaces_;
  int32_t paperBlankLines_ = 0;
  bool printLabels_ = false;
  bool dimsAsFractions_ = false;
  int32_t printerState_ = 0;
  bool noPrinter_ = false;
  bool paperPrinter_ = false;
  bool inkJetPrinter_ = false;
  int32_t inkJetPort_ = 0;
  int32_t inkJetLineCount_ = 0;
  double notBeingUsedGapInches_ = 0;
  double inkJetHeadOffsetInches_ = 0;
  double inkJetLabelOffsetInches_ = 0;
  std::array<LabelObject, 2> objects_{};
  printing::Printer* printer_ = nullptr;
};

}  // namespace tsst
