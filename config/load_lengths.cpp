/*
 * Keeps lengths in the settings store as inch text and converts only for the keypads: SaveTyped
 * divides by the display factor, KeypadText multiplies it back. Both writers set the unit mark
 * that KeypadText checks before converting.
 */
#include "config/load_lengths.h"

#include <cmath>

#include "config/services.h"
#include "platform/registry/registry.h"
#include "platform/vb/vb.h"

namespace tsst {

namespace {

constexpr char kSection[] = "Settings";
constexpr char kInches[] = "in";

std::string unitKey(const char* key) { return std::string(key) + "Unit"; }

}  // namespace

double LoadLengths::unitsPerInch() const {
  const double perInch = services_.settings.UnitsPerInch();
  // A zero, negative or non-finite factor counts as 1, so SaveTyped never divides by zero.
  return std::isfinite(perInch) && perInch > 0 ? perInch : 1;
}

bool LoadLengths::marked(const char* key) const {
  return GetSetting(services_.folders.RegistryAppName(), kSection, unitKey(key)) == kInches;
}

void LoadLengths::mark(const char* key) const {
  SaveSetting(services_.folders.RegistryAppName(), kSection, unitKey(key), kInches);
}

std::string LoadLengths::KeypadText(const char* key, const char* defaultText) const {
  const std::string stored =
      GetSetting(services_.folders.RegistryAppName(), kSection, key, defaultText);
  const double perInch = unitsPerInch();
  // At 25.4 units per inch, a marked "10" shows as "254"; unmarked it stays "10".
  if (!marked(key) || perInch == 1) return stored;
  return vb::CStr(vb::Val(stored) * perInch);
}

void LoadLengths::SaveTyped(const char* key, const std::string& typed) const {
  const double perInch = unitsPerInch();
  // Text with no leading number is stored as 0 here, but unchanged when the factor is 1.
  const std::string value = perInch == 1 ? typed : vb::CStr(vb::Val(typed) / perInch);
  SaveSetting(services_.folders.RegistryAppName(), kSection, key, value);
  mark(key);
}

double LoadLengths::Inches(const char* key, double defaultInches) const {
  // The mark is not consulted: unmarked text is read as inches too.
  return vb::Val(
      GetSetting(services_.folders.RegistryAppName(), kSection, key, vb::CStr(defaultInches)));
}

void LoadLengths::SaveInches(const char* key, double inches) const {
  SaveSetting(services_.folders.RegistryAppName(), kSection, key, vb::CStr(inches));
  mark(key);
}

}  // namespace tsst
