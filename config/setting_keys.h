#pragma once
// The Config.ini key table: one row per key, in the order of the load, with what the load and
// the save do with it. LoadConfigFile and SaveConfigFile walk this table; nothing else names a
// key of the file.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "config/settings.h"

namespace tsst {

// How the text of a key becomes its value.
enum class Conversion {
  Compared,  // ProgramVersion: compared with the running version, not kept
  Text,      // as read
  Trimmed,   // blanks at both ends removed
  Flag,      // True exactly for "TRUE" in any capitals; never fails
  Boolean,   // "True"/"False" in any capitals or a number (0 False); anything else: error 13
  Decimal,   // a number; error 13 otherwise
  Whole,     // a number rounded half to even into the variable; error 13 or 6
  Leading,   // the number the text begins with (0 when none), rounded; error 6 outside the width
  NotUsed,   // read and discarded; the variable is forced False
};

// How the save writes a value.
enum class SaveForm {
  Never,       // read by the load only
  AsHeld,      // the text unchanged
  Secret,      // a password: its hash (a clear text is hashed first)
  YesNo,       // "True" / "False"
  Integer,     // decimal digits, "-" before a negative number
  Plain,       // 0.162, -0.08
  Spaced,      // " .162", "-.08", " 30"
  ThreePlace,  // rounded to three decimals, then spaced
  Version,     // "M.m.rr"
};

// What an empty text does.
enum class Missing {
  Rewrite,     // the default is taken and the file is written again after the load
  NoRewrite,   // the default is taken quietly
  StaysEmpty,  // no default: the empty text is kept, quietly
};

// When a row is read (and, for the two feature conditions, written).
enum class Condition {
  Always,
  FirstLoadOnly,        // only while IOOptionLoaded is False
  NotMicroLynx,         // only when DriveType is not exactly "MicroLynx" (always written)
  BundleLoaderEdition,  // read and written only in that edition
  TalArrayFeature,      // read and written only with that feature
};

// What follows the conversion.
enum class PostStep {
  None,
  NormalizeDriveType,  // "MDRIVE" in any capitals becomes "MDRIVE"
  ClampRunCurrent,     // 30 to 100 (upper bound first)
  ClampHoldCurrent,    // 30 to 80 (upper bound first)
  NoFirstFitInBundleLoader,
  MaxIterAtLeast1000,
};

// Defaults that are not fixed texts.
enum class ComputedDefault {
  None,
  AutoPusherBitmap,     // the program's own folder and Alum.bmp
  StrokeValue,          // the Stroke just loaded
  FirstProfileExtension,
  PartsDatabase,        // the data folder's TSParts.mdb
};

using ValueRef = std::variant<std::monostate, std::string*, bool*, int16_t*, int32_t*, double*>;

struct SettingKey {
  const char* section;
  const char* key;
  const char* defaultText;
  Conversion conversion;
  ValueRef (*into)(SettingValues&);
  int saveOrder;  // position in the order of writing, 0 when never written
  SaveForm form;
  Missing missing = Missing::Rewrite;
  Condition condition = Condition::Always;
  PostStep post = PostStep::None;
  const char* fallbackKey = nullptr;      // a legacy key of the same section read when empty
  const char* belowOneText = nullptr;     // replaces a text whose leading number is below 1
  const char* oldText = nullptr;          // an exact text that is read as newText and rewritten
  const char* newText = nullptr;
  ComputedDefault computed = ComputedDefault::None;

  SettingKey quiet() const { auto r = *this; r.missing = Missing::NoRewrite; return r; }
  SettingKey noDefault() const { auto r = *this; r.missing = Missing::StaysEmpty; return r; }
  SettingKey when(Condition c) const { auto r = *this; r.condition = c; return r; }
  SettingKey then(PostStep p) const { auto r = *this; r.post = p; return r; }
  SettingKey fallback(const char* k) const { auto r = *this; r.fallbackKey = k; return r; }
  SettingKey belowOne(const char* t) const { auto r = *this; r.belowOneText = t; return r; }
  SettingKey reads(const char* from, const char* to) const {
    auto r = *this; r.oldText = from; r.newText = to; return r;
  }
  SettingKey defaultFrom(ComputedDefault d) const { auto r = *this; r.computed = d; return r; }
};

// Every key, in the order of the load.
const std::vector<SettingKey>& SettingKeys();
// The written keys, in the order of writing.
std::vector<const SettingKey*> SettingKeysInSaveOrder();

}  // namespace tsst
