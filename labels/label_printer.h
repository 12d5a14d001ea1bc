#pragma once
// Label printing over the label settings: the composition of a part's label (the on-screen
// label, the pusher run's texts, the cut-list label), paper labels with their bar codes, QR
// codes and pictures, the not-used note, and the paper printer the tickets print on.
//
// Every operation traps its own failures and shows them in the red box; a failed copy is
// aborted, never left pending. Printing never lets events run: a label asked for while another
// prints (from a handler that runs during a pause) is printed right after it.
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>

#include "config/api/subsystem_api.h"
#include "config/runs.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "devices/api/inkjet_api.h"
#include "labels/label_settings.h"
#include "labels/label_text.h"
#include "pusher/api/auto_pusher_api.h"

class QImage;

namespace tsst {

// The bar-code font name that selects the station's own Code 39 bars; any other name prints
// the text in that font.
inline constexpr const char* kCode39FontName = "39251";
// A picture larger than this (in pixels) is refused like a missing one.
inline constexpr long long kMostPicturePixels = 40'000'000;

class LabelPrinter : public LabelSettings {
 public:
  struct Calls {
    Slot<CutListRunApi>& cutListRun;
    Slot<AutoPusherApi>& autoPusher;
    Slot<InkJetApi>& inkJet;
    // Where the board comes from (a pusher label's copies follow it).
    const Runs& runs;
  };
  LabelPrinter(Services& services, FieldNameLookup fieldName, ErrorReport report, Calls calls,
               printing::Printer& printer);

  void PrintCutQueueLabel(db::Recordset& parts, int32_t autoIdNum, const std::string& fileName) override;
  std::string OnScreenLabelText(db::Recordset& parts, int32_t autoIdNum,
                                const std::string& fileName) override;
  void BuildPusherLabelText(db::Recordset& parts, int32_t autoIdNum, std::string& line1,
                            std::string& line2, std::string& line3, std::string& line4,
                            std::string& object1, std::string& object2) override;
  void PrintPartLabel(const std::string& line1, const std::string& line2, const std::string& line3,
                      const std::string& line4, const std::string& object1, const std::string& object2,
                      double inkJetLength) override;
  void PrintNotBeingUsed(double gap) override;
  std::string FormatAsFraction(const std::string& text) override;

  // The tickets' paper printer.
  void PrinterFontSize(long size) override;
  void PrinterFontName(const std::string& name) override;
  void PrinterPrint(const std::string& line) override;
  void PrinterEndDoc() override;

  // Four lines and two objects on paper, in the copies of the run source (the pusher run and
  // the printer setup screen's test label).
  void PrintPaperLabel(const std::string& line1, const std::string& line2, const std::string& line3,
                       const std::string& line4, const std::string& object1, const std::string& object2);
  // Both objects of one copy on the open page.
  void PrintObjects(const std::string& object1, const std::string& object2);
  // A picture a parts list names is found under TSST_HOME only, as a regular file; a bare name
  // is looked for in the profile-diagram folder.
  bool PictureFileExists(const std::string& path) const;
  void BuildInkJetLines(db::Recordset& parts, int32_t autoIdNum, std::string& line1,
                        std::string& line2) override;
  // Lines 1 and 2 on the ink-jet printer, each cut to what fits the length (in inches) and to
  // 48 characters: the cancel, then the wait flag raised while the two message objects, the two
  // texts and the print go out. An error is shown in the red box; the wait flag is down again
  // however the label ends, so a failed label never holds the pusher run.
  virtual void PrintInkJetLabel(const std::string& line1, const std::string& line2, double inkJetLength);

 private:
  void paperFont();
  LabelLayout layout();
  // Runs a print job now, or after the one under way.
  void printJob(std::function<void()> job);
  // Prints the copies of a label; a failure aborts the copy and is reported.
  void printCopies(const LabelLines& lines, const LabelObjects& objects, int copies);
  void printCopy(const LabelLines& lines, const LabelObjects& objects);
  void printObject(int index, const std::string& text);
  std::optional<std::filesystem::path> resolvePicture(const std::string& name) const;
  QImage loadPicture(const std::filesystem::path& file) const;
  std::filesystem::path scratchBitmap() const;

  Services& services_;
  Calls calls_;
  printing::Printer& printer_;
  bool printing_ = false;
  std::deque<std::function<void()>> waiting_;
};

}  // namespace tsst
