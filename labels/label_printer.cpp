/*
 * Turns a row of the parts list, or lines handed in ready, into a label for the paper printer or
 * the ink-jet link. LabelComposer makes the texts from the layout in memory. Paper labels then
 * pass through printJob, which runs one job at a time on the shared printer, and on to
 * printCopies, printCopy and printObject. Ink-jet labels do not use that queue: their lines are
 * cut to the part's length and handed to the link call by call. Errors met while composing a label
 * are caught and reported here instead of reaching the caller.
 */
#include "labels/label_printer.h"

#include <QImage>
#include <QImageReader>
#include <system_error>

#include "config/services.h"
#include "devices/api/inkjet_protocol.h"
#include "labels/inkjet_text.h"
#include "labels/fractions.h"
#include "platform/fs/paths.h"
#include "platform/host/host.h"
#include "platform/printing/printer.h"
#include "platform/printing/qr_code.h"
#include "platform/vb/vb.h"

namespace tsst {

namespace stdfs = std::filesystem;
using printing::kTwipsPerInch;

namespace {

// The pause after a QR code is asked for, before its bitmap is looked for.
constexpr int kQrWaitMs = 200;

vb::Error invalidPicture(const std::string& name) {
  return vb::Error(481, "Invalid picture: " + name, "LoadPicture");
}

// Compares whole path components, so a folder named ab does not count as lying inside one named a,
// as a plain text prefix would. Both paths must already be canonical, since a component of two
// dots would be compared like any other name. Equal paths count as within.
bool within(const stdfs::path& inner, const stdfs::path& outer) {
  auto o = outer.begin();
  for (auto i = inner.begin(); o != outer.end(); ++i, ++o)
    if (i == inner.end() || *i != *o) return false;
  return true;
}

}  // namespace

LabelPrinter::LabelPrinter(Services& services, FieldNameLookup fieldName, ErrorReport report, Calls calls,
                           printing::Printer& printer)
    : LabelSettings(services, std::move(fieldName), std::move(report)),
      services_(services),
      calls_(calls),
      printer_(printer) {
  usePrinter(printer);
}

// Put together afresh for each label, so a change of the settings reaches the next label without
// anything to reset here.
LabelLayout LabelPrinter::layout() { return LabelLayout{LabelFieldNames, LabelSeparators, DimsAsFractions()}; }

// Bar codes and tickets set their own fonts on the same printer, so this is called before label
// text and again after objects and failures.
void LabelPrinter::paperFont() {
  printer_.SetFontName(PaperFontName());
  printer_.SetFontSize(static_cast<double>(PaperFontSize()));
}

// The namespace is needed: without it the name would find this member, which would then call
// itself without end.
std::string LabelPrinter::FormatAsFraction(const std::string& text) { return tsst::FormatAsFraction(text); }

// ---- Composition ----

std::string LabelPrinter::OnScreenLabelText(db::Recordset& parts, int32_t autoIdNum,
                                            const std::string& fileName) {
  LabelLines lines;
  try {
    LabelComposer composer(parts, layout(), fileName, std::string());
    composer.Find(autoIdNum);
    lines = composer.Lines();
  } catch (const vb::Error& e) {
    reportError(e.report());
    return {};
  }
  std::string text;
  // Empty lines leave no gap. DOOR, an empty line and OAK give a blank, DOOR and a line end, then
  // a blank, OAK and a line end.
  for (const std::string& line : lines)
    if (!line.empty()) text += " " + line + "\n";
  return text;
}

void LabelPrinter::BuildPusherLabelText(db::Recordset& parts, int32_t autoIdNum, std::string& line1,
                                        std::string& line2, std::string& line3, std::string& line4,
                                        std::string& object1, std::string& object2) {
  // Emptied first, so that no text of an earlier part is left after a failure. What was composed
  // before the error stays: if Objects throws, the four lines are already set.
  line1 = line2 = line3 = line4 = object1 = object2 = std::string();
  try {
    LabelComposer composer(parts, layout(), calls_.cutListRun->OpenFileName(),
                           LabelDateTime(host().epochMs()));
    composer.Find(autoIdNum);
    const LabelLines lines = composer.Lines();
    line1 = lines[0];
    line2 = lines[1];
    line3 = lines[2];
    line4 = lines[3];
    const LabelObjects objects = composer.Objects();
    object1 = objects[0];
    object2 = objects[1];
  } catch (const vb::Error& e) {
    reportError(e.report());
  }
}

// ---- Paper labels ----

void LabelPrinter::printJob(std::function<void()> job) {
  // A label asked for while another prints is only queued. The call already running prints it
  // before it returns, so two labels never mix on the printer.
  if (printing_) {
    waiting_.push_back(std::move(job));
    return;
  }
  printing_ = true;
  // Lowers the flag on every way out, exceptions included; left up, it would make later labels
  // queue without being printed.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{printing_};
  job();
  while (!waiting_.empty()) {
    // Taken off the queue before it runs, because the job may itself lead to another push onto
    // waiting_.
    auto next = std::move(waiting_.front());
    waiting_.pop_front();
    next();
  }
}

void LabelPrinter::PrintCutQueueLabel(db::Recordset& parts, int32_t autoIdNum, const std::string& fileName) {
  if (!LabelPrintingEnabled() || InkJetPrinterSelected()) return;
  LabelLines lines;
  LabelObjects objects;
  int copies = 1;
  try {
    paperFont();
    {
      LabelComposer composer(parts, layout(), fileName, LabelDateTime(host().epochMs()));
      composer.Find(autoIdNum);
      lines = composer.Lines();
      objects = composer.Objects();
    }
    const Settings& settings = services_.settings;
    // The stacked count is used with a minimum of 1, so 0 gives one label and 3 gives three. The
    // one-label option skips it, and the check of the stacking feature comes last because it
    // overrides whatever was found before.
    if (!settings.CQPrintOneLabel()) {
      const long stacked = calls_.cutListRun->StackedExtrusions();
      // Checked before the count is narrowed: 40000 raises the overflow error, which is reported,
      // and no label is printed.
      if (stacked > INT16_MAX || stacked < INT16_MIN) throw vb::overflowError("PrintCutQueueLabel");
      copies = stacked < 1 ? 1 : static_cast<int>(stacked);
    }
    if (!settings.StackedExtrusionsFeature()) copies = 1;
  } catch (const vb::Error& e) {
    paperFont();
    reportError(e.report());
    return;
  }
  // Captured by value, since a queued job runs after this method has returned and its locals are
  // gone.
  printJob([this, lines, objects, copies] { printCopies(lines, objects, copies); });
}

void LabelPrinter::PrintPaperLabel(const std::string& line1, const std::string& line2, const std::string& line3,
                                   const std::string& line4, const std::string& object1,
                                   const std::string& object2) {
  if (!LabelPrintingEnabled()) return;
  const Settings& settings = services_.settings;
  int copies = 1;
  // The copies depend on what is running: one for a batch, the pusher's own stacked count for the
  // auto pusher, and otherwise the piece count from the settings unless an option reduces it to
  // one. printCopies loops this many times, so a count of 0 prints nothing.
  switch (calls_.runs.runSource()) {
    case RunSource::Batch:
      copies = 1;
      break;
    case RunSource::AutoPusher:
      copies = calls_.autoPusher->GetStackedQty();
      break;
    default:
      copies = settings.CQPrintOneLabel() ? 1 : settings.StackedPieceCount();
      if (!settings.StackedExtrusionsFeature()) copies = 1;
  }
  const LabelLines lines{line1, line2, line3, line4};
  const LabelObjects objects{object1, object2};
  printJob([this, lines, objects, copies] {
    paperFont();
    printCopies(lines, objects, copies);
  });
}

// One failure ends the whole set: the document in hand is aborted, the copies still to come are
// dropped, and the error is reported once.
void LabelPrinter::printCopies(const LabelLines& lines, const LabelObjects& objects, int copies) {
  try {
    for (int copy = 0; copy < copies; ++copy) printCopy(lines, objects);
  } catch (const vb::Error& e) {
    printer_.AbortDoc();
    paperFont();
    reportError(e.report());
  }
}

// Each copy is a document of its own, closed by EndDoc. The font is set before the blank lines
// because they are printed in it too. An empty text line is left out, so the lines after it move
// up.
void LabelPrinter::printCopy(const LabelLines& lines, const LabelObjects& objects) {
  paperFont();
  for (long i = 0; i < PaperBlankLines(); ++i) printer_.Print("");
  for (const std::string& line : lines)
    if (!line.empty()) printer_.Print(PaperMarginSpaces() + line);
  // PrintObjects reports a vb::Error itself and returns, so a label with an unreadable picture
  // still comes out with its text.
  PrintObjects(objects[0], objects[1]);
  paperFont();
  printer_.EndDoc();
}

void LabelPrinter::PrintPartLabel(const std::string& line1, const std::string& line2, const std::string& line3,
                                  const std::string& line4, const std::string& object1,
                                  const std::string& object2, double inkJetLength) {
  if (!LabelPrintingEnabled()) return;
  if (PaperPrinterSelected()) PrintPaperLabel(line1, line2, line3, line4, object1, object2);
  if (InkJetPrinterSelected()) PrintInkJetLabel(line1, line2, inkJetLength);
}

void LabelPrinter::PrintInkJetLabel(const std::string& line1, const std::string& line2, double inkJetLength) {
  if (!LabelPrintingEnabled()) return;
  auto fitted = [inkJetLength](const std::string& line) {
    // The count can be larger than the text, as the 5 given for a blank line can be; substr then
    // simply stops at the end.
    const std::string cut = line.substr(0, static_cast<size_t>(FitInkJetText(line, inkJetLength)));
    // Trimming and adding one blank gives every line exactly one leading blank, and a blank line
    // becomes that blank alone. The blank counts towards the printer's limit, so the cut comes
    // after it is added.
    return (" " + vb::Trim(cut)).substr(0, inkjet::kMostLineChars);
  };
  const std::string l1 = fitted(line1), l2 = fitted(line2);
  const bool two = InkJetLineCount() == 2;
  InkJetApi& ink = calls_.inkJet.get();
  try {
    ink.CancelPrint();
    ink.SetWaitingForBuildComplete(true);
    ink.SendMessageObject(l1, 1);
    if (two) ink.SendMessageObject(l2, 2);
    ink.SetLabelLine(1, l1);
    if (two) ink.SetLabelLine(2, l2);
    ink.SendLabelLineToPrt(1);
    if (two) ink.SendLabelLineToPrt(2);
    ink.SendPrintNow();
  } catch (const vb::Error& e) {
    reportError(e.report());
  }
  // Placed after the try block so that the flag comes down after a reported failure as well. A
  // return added inside the block would leave it up.
  ink.SetWaitingForBuildComplete(false);
}

void LabelPrinter::BuildInkJetLines(db::Recordset& parts, int32_t autoIdNum, std::string& line1,
                                    std::string& line2) {
  try {
    // These texts stand when Find does not know the id, so the label says so instead of keeping
    // the lines of another part.
    std::string first = "NO ID MATCH FOUND FOR PART", second = " ";
    {
      LabelComposer composer(parts, layout(), vb::Trim(calls_.cutListRun->OpenFileName()),
                             LabelDateTime(host().epochMs()));
      if (composer.Find(autoIdNum)) {
        const LabelLines lines = composer.Lines();
        first = lines[0];
        second = lines[1];
      }
    }
    // The caller's lines are assigned only here, after composing has succeeded; an error leaves
    // them as they were.
    line1 = FilterInkJetText(first);
    line2 = FilterInkJetText(second);
  } catch (const vb::Error& e) {
    reportError(e.report());
  }
}

void LabelPrinter::PrintNotBeingUsed(double gap) {
  if (!LabelPrintingEnabled()) return;
  // Goes through the queue like the labels, so the note cannot land in the middle of one. The
  // error is caught inside the job, because the job may run from another call's queue. A gap of
  // 1.234 prints as 1.23.
  printJob([this, gap] {
    try {
      printer_.SetFontSize(static_cast<double>(PaperFontSize()));
      printer_.SetFontName(PaperFontName());
      const std::string amount = vb::CStr(vb::Round(gap, 2));
      printer_.Print("");
      printer_.Print(PaperMarginSpaces() + "NOT BEING USED: " + amount);
      printer_.EndDoc();
    } catch (const vb::Error& e) {
      printer_.AbortDoc();
      reportError(e.report());
    }
  });
}

// ---- Objects ----

void LabelPrinter::PrintObjects(const std::string& object1, const std::string& object2) {
  try {
    // The objects share one try block, so when the first fails the second is not attempted.
    printObject(0, object1);
    printObject(1, object2);
    paperFont();
  } catch (const vb::Error& e) {
    paperFont();
    reportError(e.report("Sub PrintObjects, Error #: "));
  }
}

void LabelPrinter::printObject(int index, const std::string& text) {
  // An empty text prints nothing whatever the object's type, and neither does a type that matches
  // none of the three names below.
  if (text.empty()) return;
  const LabelObject& object = Object(static_cast<int16_t>(index));
  // The offsets are in inches and the printer works in twips, 1440 to the inch, so 1.5 becomes
  // 2160.
  const double x = object.ObjectXOffset * kTwipsPerInch;
  const double y = object.ObjectYOffset * kTwipsPerInch;
  if (object.PrinterObjectType == "Barcode 39") {
    printer_.SetFontName(object.BarCodeFontName);
    printer_.SetFontSize(object.ObjectBarCodeFontSize);
    printer_.SetCurrentX(x);
    printer_.SetCurrentY(y);
    // Works on a copy, with the asterisks last because they are Code 39's start and stop marks and
    // must enclose the finished text. With all three options on, "ab 1" becomes "*AB,1*".
    std::string code = text;
    if (object.BarCodeSpaceToComma)
      for (char& c : code)
        if (c == ' ') c = ',';
    if (object.BarCodeUppercase) code = vb::UCase(code);
    if (object.BarCodeAsterisks) code = "*" + code + "*";
    if (object.BarCodeFontName == kCode39FontName)
      printer_.PrintCode39(code);
    else
      printer_.Print(code);
    paperFont();
  } else if (object.PrinterObjectType == "Image") {
    const std::string name = object.ImageFieldHasExtension ? text : text + "." + object.ImageExtension;
    const auto file = resolvePicture(name);
    QImage picture;
    // Two outcomes are kept apart: a file that is not found, or is too large, leaves the picture
    // empty and prints the note below, while one that cannot be decoded throws.
    if (file) picture = loadPicture(*file);
    if (!picture.isNull()) {
      printer_.DrawPicture(picture, x, y, object.ImageWidth * kTwipsPerInch, object.ImageHeight * kTwipsPerInch);
    } else {
      paperFont();
      printer_.Print(name + "Not Found");
    }
  } else if (object.PrinterObjectType == "QR Code") {
    const stdfs::path bitmap = scratchBitmap();
    std::error_code ec;
    // The old bitmap must go first, because the file's presence is how success is recognised
    // further down; one left behind would be printed as this label's code.
    if (stdfs::is_regular_file(bitmap, ec) && !fs::deleteFile(bitmap.string()))
      throw vb::Error(75, "Path/File access error: " + fs::stationPath(bitmap.string()),
                      "PrintObjects");
    // Made in memory and written whole, so the bitmap is either the new code or not there.
    if (const auto bytes = printing::QrCodeBitmap(text, object.QRCodeSize, object.QRCodeQuality))
      fs::writeFileAtomic(bitmap, *bytes);
    // The pause lets no events run: a label asked for meanwhile is printed after this one.
    host().sleepMs(kQrWaitMs);
    if (stdfs::is_regular_file(bitmap, ec)) {
      const QImage code = loadPicture(bitmap);
      if (code.isNull()) throw invalidPicture(bitmap.filename().string());
      printer_.DrawPicture(code, x, y);
    } else {
      paperFont();
      printer_.Print("QRCode Error");
    }
  }
}

// ---- Pictures ----

std::optional<stdfs::path> LabelPrinter::resolvePicture(const std::string& name) const {
  if (name.empty()) return std::nullopt;
  // A name without a slash, backslash or colon is looked for in the profile diagram folder;
  // anything else is taken as a path.
  const bool bare = name.find_first_of("\\/:") == std::string::npos;
  const auto mapped = fs::mapPath(bare ? services_.settings.ProfileDiagramFolder() + name : name);
  if (!mapped) return std::nullopt;
  std::error_code ec;
  // Links and parent steps are resolved before the comparison with the home folder, so a path that
  // leaves the folder through them is refused. A file that does not exist gets through this step
  // and is turned away by the regular-file test.
  const stdfs::path file = stdfs::weakly_canonical(fs::resolveNoCase(*mapped), ec);
  if (ec) return std::nullopt;
  const stdfs::path home = stdfs::weakly_canonical(fs::homeFolder(), ec);
  if (ec || !within(file, home) || !stdfs::is_regular_file(file, ec)) return std::nullopt;
  return file;
}

// Uses the same lookup as printing, so a picture outside the home folder counts as missing here
// too.
bool LabelPrinter::PictureFileExists(const std::string& path) const { return resolvePicture(path).has_value(); }

// A picture that cannot be read fails the object; one larger than any label needs is refused
// (an empty picture) before it is decoded.
QImage LabelPrinter::loadPicture(const stdfs::path& file) const {
  QImageReader reader(QString::fromStdString(file.string()));
  const QSize size = reader.size();
  // Widened before multiplying, since 50000 by 50000 would overflow an int. A format that cannot
  // tell its size beforehand skips this limit and is decoded.
  if (size.isValid() && static_cast<long long>(size.width()) * size.height() > kMostPicturePixels) return {};
  QImage picture = reader.read();
  if (picture.isNull()) throw invalidPicture(file.filename().string());
  return picture;
}

stdfs::path LabelPrinter::scratchBitmap() const {
  // One fixed name, so each QR code replaces the one before; printJob keeps label jobs from using
  // it side by side.
  return fs::mapPathForWritingOrInvalid(services_.folders.DataFolder() + "\\tmp.bmp");
}

// ---- The tickets' printer ----

void LabelPrinter::PrinterFontSize(long size) { printer_.SetFontSize(static_cast<double>(size)); }
void LabelPrinter::PrinterFontName(const std::string& name) { SetPrinterFont(name); }
void LabelPrinter::PrinterPrint(const std::string& line) { printer_.Print(line); }
void LabelPrinter::PrinterEndDoc() { printer_.EndDoc(); }

}  // namespace tsst
