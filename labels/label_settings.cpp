/*
 * Holds the label printing settings in memory and moves them to and from the print-labels
 * database. One table of keys serves both directions: a load walks it in order, takes the row's
 * value or the default, bounds whole numbers and calls the key's setter, while a save follows its
 * own list of names and calls the getters. Before the named settings, a load rebuilds the two
 * layout lists. A vb::Error during a load goes to the operator and what was set so far stays;
 * during a save it reaches the caller and the writes are rolled back.
 */
#include "labels/label_settings.h"

#include <algorithm>
#include <optional>

#include "config/services.h"
#include "labels/settings_screen_rules.h"
#include "platform/db/database.h"
#include "platform/printing/printer.h"
#include "platform/vb/vb.h"

namespace tsst {

namespace {

// A margin beyond this builds no more spaces: the printer setup screen takes no larger entry,
// and a damaged value would otherwise build a line of millions of blanks.
constexpr int32_t kMostMarginSpaces = 100;

// Decides the column a key lives in (columnOf), how a load parses it (readValue) and how a save
// writes it (SavePrintLabelInfo). A new kind must be handled in these three places.
enum class Kind { Whole, Decimal, Text, Bool };

// One named setting of tblPrintSettings: its key, how its value is kept, its default and
// bounds, and where it lives in memory.
struct Key {
  const char* name;
  Kind kind;
  // Stands in for a missing row, empty text or a text that is no number; its type must fit what
  // set reads.
  db::Value fallback;
  // Bounds are inclusive and count only for Kind::Whole, because bounded returns other kinds
  // untouched.
  std::optional<int32_t> least;
  std::optional<int32_t> most;
  db::Value (*get)(LabelSettings&);
  void (*set)(LabelSettings&, const db::Value&);
};

// A loaded number has passed vb::CLng, which raises Overflow outside 32 bits, so the narrowing
// loses nothing on a load.
int32_t whole(const db::Value& v) { return static_cast<int32_t>(v.longValue()); }

// Builds a key for one member of label object i. The index is pasted into both lambdas, so they
// capture nothing and convert to plain function pointers. It sets no bounds: a key with a least
// value, like the bar code font sizes, needs a full entry.
#define TSST_OBJECT_KEY(name, kind, fallback, i, member, from)                                  \
  Key {                                                                                          \
    name, kind, fallback, std::nullopt, std::nullopt,                                            \
        [](LabelSettings& s) { return db::Value(s.Object(i).member); },                          \
        [](LabelSettings& s, const db::Value& v) { s.Object(i).member = from(v); }               \
  }

std::string text(const db::Value& v) { return v.textValue(); }
double decimal(const db::Value& v) { return v.doubleValue(); }
bool boolean(const db::Value& v) { return v.boolValue(); }

}  // namespace

// Reaches the members the loader and the writer set that have no public setter.
struct LabelSettingsAccess {
  static const std::vector<Key>& keys();
};

const std::vector<Key>& LabelSettingsAccess::keys() {
  using S = LabelSettings;
  // This is the order of loading. When a key raises an error, those above it hold their new values
  // and those below keep their former ones: a failure at ONSCREENFONTSIZE leaves FONTNAME loaded
  // and BLANKLINES untouched.
  static const std::vector<Key> table = {
      {"FONTSIZE", Kind::Whole, db::Value(12), 6, std::nullopt,
       [](S& s) { return db::Value(s.paperFontSize_); },
       [](S& s, const db::Value& v) { s.paperFontSize_ = whole(v); }},
      {"FONTNAME", Kind::Text, db::Value("Arial"), std::nullopt, std::nullopt,
       [](S& s) { return db::Value(s.paperFontName_); },
       [](S& s, const db::Value& v) {
         s.paperFontName_ = text(v);
         // Hands the name on to a printer that is already attached; without one the name just
         // stays in paperFontName_.
         s.SetPrinterFont(s.paperFontName_);
       }},
      {"ONSCREENFONTSIZE", Kind::Whole, db::Value(14), 8, std::nullopt,
       [](S& s) { return db::Value(s.OnScreenFontSize()); },
       [](S& s, const db::Value& v) { s.SetOnScreenFontSize(whole(v)); }},
      {"LEFTMARGIN", Kind::Whole, db::Value(0), std::nullopt, std::nullopt,
       [](S& s) { return db::Value(s.paperLeftMargin_); },
       [](S& s, const db::Value& v) { s.setPaperLeftMargin(whole(v)); }},
      {"BLANKLINES", Kind::Whole, db::Value(0), std::nullopt, std::nullopt,
       [](S& s) { return db::Value(s.paperBlankLines_); },
       [](S& s, const db::Value& v) { s.paperBlankLines_ = whole(v); }},
      {"PrinterState", Kind::Whole, db::Value(0), 0, 2,
       [](S& s) { return db::Value(s.printerState_); },
       [](S& s, const db::Value& v) { s.SetPrinterState(whole(v)); }},
      {"InkJetPrinterPort", Kind::Whole, db::Value(1), std::nullopt, std::nullopt,
       [](S& s) { return db::Value(s.inkJetPort_); },
       [](S& s, const db::Value& v) { s.inkJetPort_ = whole(v); }},
      {"PRINTLABELS", Kind::Bool, db::Value(true), std::nullopt, std::nullopt,
       [](S& s) { return db::Value(s.printLabels_); },
       [](S& s, const db::Value& v) { s.printLabels_ = boolean(v); }},
      {"PrtDimsAsFractions", Kind::Bool, db::Value(false), std::nullopt, std::nullopt,
       [](S& s) { return db::Value(s.dimsAsFractions_); },
       [](S& s, const db::Value& v) { s.dimsAsFractions_ = boolean(v); }},
      {"PrintNothingToleranceIn", Kind::Decimal, db::Value(4.0), std::nullopt, std::nullopt,
       [](S& s) { return db::Value(s.notBeingUsedGapInches_); },
       [](S& s, const db::Value& v) { s.notBeingUsedGapInches_ = decimal(v); }},
      {"PrintHeadOffsetIn", Kind::Decimal, db::Value(6.0), std::nullopt, std::nullopt,
       [](S& s) { return db::Value(s.inkJetHeadOffsetInches_); },
       [](S& s, const db::Value& v) { s.inkJetHeadOffsetInches_ = decimal(v); }},
      {"InkLabelOffsetIn", Kind::Decimal, db::Value(0.75), std::nullopt, std::nullopt,
       [](S& s) { return db::Value(s.inkJetLabelOffsetInches_); },
       [](S& s, const db::Value& v) { s.inkJetLabelOffsetInches_ = decimal(v); }},
      TSST_OBJECT_KEY("BarCode1_Xoffset", Kind::Decimal, db::Value(1.0), 0, ObjectXOffset, decimal),
      TSST_OBJECT_KEY("BarCode1_Yoffset", Kind::Decimal, db::Value(1.0), 0, ObjectYOffset, decimal),
      TSST_OBJECT_KEY("BarCode2_Xoffset", Kind::Decimal, db::Value(1.0), 1, ObjectXOffset, decimal),
      TSST_OBJECT_KEY("BarCode2_Yoffset", Kind::Decimal, db::Value(1.0), 1, ObjectYOffset, decimal),
      Key{"BarCodeFontSize", Kind::Whole, db::Value(11), 6, std::nullopt,
          [](S& s) { return db::Value(s.Object(0).ObjectBarCodeFontSize); },
          [](S& s, const db::Value& v) { s.Object(0).ObjectBarCodeFontSize = whole(v); }},
      TSST_OBJECT_KEY("BarCodeFont", Kind::Text, db::Value("39251"), 0, BarCodeFontName, text),
      TSST_OBJECT_KEY("BarCodeAst", Kind::Bool, db::Value(true), 0, BarCodeAsterisks, boolean),
      TSST_OBJECT_KEY("BarcodeForceUppercase", Kind::Bool, db::Value(true), 0, BarCodeUppercase, boolean),
      TSST_OBJECT_KEY("BarcodeSpaceReplace", Kind::Bool, db::Value(true), 0, BarCodeSpaceToComma, boolean),
      Key{"BarCodeFontSize2", Kind::Whole, db::Value(11), 6, std::nullopt,
          [](S& s) { return db::Value(s.Object(1).ObjectBarCodeFontSize); },
          [](S& s, const db::Value& v) { s.Object(1).ObjectBarCodeFontSize = whole(v); }},
      TSST_OBJECT_KEY("BarCodeFont2", Kind::Text, db::Value("39251"), 1, BarCodeFontName, text),
      TSST_OBJECT_KEY("BarCodeAst2", Kind::Bool, db::Value(true), 1, BarCodeAsterisks, boolean),
      TSST_OBJECT_KEY("BarcodeForceUppercase2", Kind::Bool, db::Value(true), 1, BarCodeUppercase, boolean),
      TSST_OBJECT_KEY("BarcodeSpaceReplace2", Kind::Bool, db::Value(true), 1, BarCodeSpaceToComma, boolean),
      // The line count is always 2; the row's value is written but never read.
      {"EVOLines", Kind::Whole, db::Value(2), std::nullopt, std::nullopt,
       [](S& s) { return db::Value(s.inkJetLineCount_); },
       [](S& s, const db::Value&) { s.inkJetLineCount_ = 2; }},
      TSST_OBJECT_KEY("PrinterObject1", Kind::Text, db::Value("Barcode 39"), 0, PrinterObjectType, text),
      TSST_OBJECT_KEY("PrinterObject2", Kind::Text, db::Value("Barcode 39"), 1, PrinterObjectType, text),
      TSST_OBJECT_KEY("QRCodeSize1", Kind::Whole, db::Value(2), 0, QRCodeSize, whole),
      TSST_OBJECT_KEY("QRCodeQuality1", Kind::Whole, db::Value(2), 0, QRCodeQuality, whole),
      TSST_OBJECT_KEY("QRCodeSize2", Kind::Whole, db::Value(2), 1, QRCodeSize, whole),
      TSST_OBJECT_KEY("QRCodeQuality2", Kind::Whole, db::Value(2), 1, QRCodeQuality, whole),
      TSST_OBJECT_KEY("ImagePrintFieldHasExtension0", Kind::Bool, db::Value(false), 0, ImageFieldHasExtension, boolean),
      TSST_OBJECT_KEY("ImageExtension0", Kind::Text, db::Value("BMP"), 0, ImageExtension, text),
      TSST_OBJECT_KEY("ImageWidth0", Kind::Decimal, db::Value(0.75), 0, ImageWidth, decimal),
      TSST_OBJECT_KEY("ImageHeight0", Kind::Decimal, db::Value(0.75), 0, ImageHeight, decimal),
      TSST_OBJECT_KEY("ImagePrintFieldHasExtension1", Kind::Bool, db::Value(false), 1, ImageFieldHasExtension, boolean),
      TSST_OBJECT_KEY("ImageExtension1", Kind::Text, db::Value("BMP"), 1, ImageExtension, text),
      TSST_OBJECT_KEY("ImageWidth1", Kind::Decimal, db::Value(0.75), 1, ImageWidth, decimal),
      TSST_OBJECT_KEY("ImageHeight1", Kind::Decimal, db::Value(0.75), 1, ImageHeight, decimal),
  };
  return table;
}

#undef TSST_OBJECT_KEY

namespace {

// Names are compared exactly, case included. The name must stand in the key table, so an addition
// to savedKeys needs its entry there too.
const Key& keyNamed(const std::string& name) {
  const auto& keys = LabelSettingsAccess::keys();
  return *std::find_if(keys.begin(), keys.end(), [&](const Key& k) { return name == k.name; });
}

// The order in which the writer stores its keys: all but FONTNAME.
const std::vector<std::string>& savedKeys() {
  // Rows missing from the table are added in this order, so a save to an empty table gives 40 rows
  // from FONTSIZE to ImageHeight1.
  static const std::vector<std::string> order = {
      "FONTSIZE", "ONSCREENFONTSIZE", "LEFTMARGIN", "BLANKLINES", "PrinterState",
      "InkJetPrinterPort", "BarCodeFontSize", "BarCodeFont", "BarCodeAst",
      "BarcodeForceUppercase", "BarcodeSpaceReplace", "BarCodeFontSize2", "BarCodeFont2",
      "BarCodeAst2", "BarcodeForceUppercase2", "BarcodeSpaceReplace2", "PRINTLABELS",
      "PrtDimsAsFractions", "EVOLines", "PrintNothingToleranceIn", "PrintHeadOffsetIn",
      "InkLabelOffsetIn", "BarCode1_Xoffset", "BarCode1_Yoffset", "BarCode2_Xoffset",
      "BarCode2_Yoffset", "PrinterObject1", "PrinterObject2", "QRCodeSize1", "QRCodeQuality1",
      "QRCodeSize2", "QRCodeQuality2", "ImagePrintFieldHasExtension0", "ImageExtension0",
      "ImageWidth0", "ImageHeight0", "ImagePrintFieldHasExtension1", "ImageExtension1",
      "ImageWidth1", "ImageHeight1"};
  return order;
}

const char* columnOf(Kind kind) { return kind == Kind::Bool ? "FieldValueBool" : "FieldText"; }

// The value of the current row when it qualifies, else the key's default. A whole number
// beyond the 32-bit range raises Overflow.
db::Value readValue(const Key& key, const db::Recordset& rs) {
  const db::Value& v = rs.value(columnOf(key.kind));
  switch (key.kind) {
    case Kind::Bool:
      // A row whose Boolean is null counts as false and not as the default: PRINTLABELS falls back
      // to true only when its row is missing.
      return db::Value(!v.isNull() && v.toBool());
    case Kind::Text: {
      std::string t = v.toText();
      // An empty text that was saved therefore comes back as the default at the next load.
      return t.empty() ? key.fallback : db::Value(t);
    }
    case Kind::Whole: {
      std::string t = v.toText();
      if (!vb::IsNumeric(t)) return key.fallback;
      // CLng rounds halves to the even neighbour: "12.5" gives 12 and "13.5" gives 14.
      return db::Value(static_cast<long>(vb::CLng(vb::CDbl(t))));
    }
    case Kind::Decimal: {
      std::string t = v.toText();
      return vb::IsNumeric(t) ? db::Value(vb::CDbl(t)) : key.fallback;
    }
  }
  return key.fallback;
}

// Pulls a whole number to the nearest bound its key sets: a FONTSIZE of 4 becomes 6, a
// PrinterState of 7 becomes 2 and one of -3 becomes 0. Defaults pass through here too.
db::Value bounded(const Key& key, db::Value v) {
  if (key.kind != Kind::Whole) return v;
  int64_t n = v.longValue();
  if (key.least && n < *key.least) n = *key.least;
  if (key.most && n > *key.most) n = *key.most;
  return db::Value(static_cast<long>(n));
}

// A layout table's rows by their number, placed by position after an empty element 0. A
// failure part-way keeps the elements already placed.
void loadLayoutList(const std::shared_ptr<db::Connection>& conn, const char* table,
                    const char* numberColumn, std::vector<std::string>& list,
                    const std::function<std::string(const db::Recordset&)>& item) {
  db::Recordset rs = db::Recordset::openTable(conn, table, {}, {{numberColumn, db::Direction::Asc}});
  // Reset only once the table is open, so a failed open keeps the former list.
  list = {std::string()};
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) list.push_back(item(rs));
}

}  // namespace

// Loads nothing: the fields keep their zero and empty starting values until GetPrintLabelInfo
// runs. The services are held by reference and must outlive this object.
LabelSettings::LabelSettings(Services& services, FieldNameLookup fieldName, ErrorReport report)
    : services_(services), fieldName_(std::move(fieldName)), report_(std::move(report)) {}

// The size lives in the services' settings and not in this object, so two LabelSettings over the
// same Services share it.
int32_t LabelSettings::OnScreenFontSize() const { return services_.settings.OnScreenLabelFontSize(); }

void LabelSettings::SetOnScreenFontSize(int32_t size) {
  services_.settings.setOnScreenLabelFontSize(size);
}

// Starts from no printer and moves the flag for 1 or 2, so exactly one of the three flags is set
// afterwards. Another number, such as 5, counts as no printer but is still what
// CurrentPrinterState returns.
void LabelSettings::SetPrinterState(long state) {
  printerState_ = static_cast<int32_t>(state);
  noPrinter_ = true;
  paperPrinter_ = false;
  inkJetPrinter_ = false;
  if (state == 1) {
    noPrinter_ = false;
    paperPrinter_ = true;
  } else if (state == 2) {
    noPrinter_ = false;
    inkJetPrinter_ = true;
  }
}

void LabelSettings::SetPrinterFont(const std::string& fontName) {
  // A printer that lacks the font draws in its nearest; asking is never an error.
  if (printer_ && printer_->FontName() != fontName) printer_->SetFontName(fontName);
}

void LabelSettings::reportError(const std::string& text) {
  if (report_)
    report_(text);
  else
    services_.ShowRedMessage(text);
}

double LabelSettings::toDisplay(double inches) const {
  return inches * services_.units.DriveUnitsPerInch(0) / services_.units.UnitsFactor();
}

// The inverse of toDisplay, with which it must stay in step: 25.4 shown millimetres come back as 1
// inch.
double LabelSettings::toInches(double display) const {
  return display * services_.units.UnitsFactor() / services_.units.DriveUnitsPerInch(0);
}

void LabelSettings::setPaperLeftMargin(int32_t spaces) {
  paperLeftMargin_ = spaces;
  // The lower limit has to apply before the cast, since -2 as a size_t would be a huge length.
  paperMarginSpaces_ = std::string(static_cast<size_t>(std::clamp(spaces, 0, kMostMarginSpaces)), ' ');
}

void LabelSettings::GetPrintLabelInfo() {
  try {
    auto conn = db::Connection::open(services_.folders.PrintLabelsDbPath(), db::Origin::Own);

    loadLayoutList(conn, "tblPrintFields", "FieldNum", LabelFieldNames, [&](const db::Recordset& rs) {
      // A null IDNum raises here and ends the whole load, before the separators and the named
      // settings.
      const long id = static_cast<long>(rs.value("IDNum").toLong());
      // The lookup may be an empty function; the slot then gets an empty name.
      if (id >= 1) return fieldName_ ? fieldName_(id) : std::string();
      if (id == 0) return std::string("EMPTY");
      if (id == -1) return std::string("DATE/TIME");
      return std::string();
    });

    loadLayoutList(conn, "tblSeparators", "SeparatorNum", LabelSeparators, [](const db::Recordset& rs) {
      std::string t = rs.value("SeparatorString").toText();
      return t.empty() ? std::string(" ") : t;
    });

    db::Recordset rs = db::Recordset::openTable(conn, "tblPrintSettings");
    for (const Key& key : LabelSettingsAccess::keys()) {
      // A missing port row, or one that is no number, leaves port 1.
      if (std::string_view(key.name) == "InkJetPrinterPort") inkJetPort_ = 1;
      // Narrows the one open recordset to the key's row. Where a key has two rows, the first in
      // the table is read.
      rs.setFilter({{"FieldName", db::Op::Eq, key.name}});
      // An error in readValue comes before the setter is called, so the failing key keeps its
      // former value.
      db::Value v = rs.eof() ? key.fallback : readValue(key, rs);
      key.set(*this, bounded(key, std::move(v)));
    }
  } catch (const vb::Error& e) {
    reportError(e.report("GetPrintLabelInfo Error #: "));
  }
}

void LabelSettings::SavePrintLabelInfo(const std::shared_ptr<db::Connection>& conn) {
  // Leaving by an exception skips the commit at the end, and the writes made so far are undone.
  db::Transaction transaction(*conn);
  db::Recordset rs = db::Recordset::openTable(conn, "tblPrintSettings");
  for (const std::string& name : savedKeys()) {
    const Key& key = keyNamed(name);
    const db::Value v = key.get(*this);
    db::Value stored;
    switch (key.kind) {
      case Kind::Bool:
        stored = v;
        break;
      case Kind::Text:
        stored = v.textValue();
        break;
      case Kind::Whole:
        stored = std::to_string(v.longValue());
        break;
      case Kind::Decimal:
        stored = vb::CStr(v.doubleValue());
        break;
    }
    // Rewrites the key's first row or adds one, and sets just the column of its kind; in an
    // existing row the other column keeps what it held.
    WriteKeyedRow(rs, "FieldName", name, columnOf(key.kind), stored);
  }
  rs.clearFilter();
  // Inside a transaction of the caller this does not settle the writes yet; the outer one decides.
  transaction.commit();
}

}  // namespace tsst
