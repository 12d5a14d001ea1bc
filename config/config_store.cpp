#include "config/config_store.h"

#include <cstdio>

#include "config/api/operator_notices.h"
#include "config/passwords.h"
#include "config/setting_keys.h"
#include "config/services.h"
#include "platform/fs/paths.h"
#include "platform/ini/ini.h"
#include "platform/vb/vb.h"

namespace tsst {

namespace {

template <class T>
T& as(const ValueRef& ref) {
  return **std::get_if<T*>(&ref);
}

// Stores the text into the row's variable; throws vb::Error 13 or 6 as the conversion does.
void store(const SettingKey& k, const std::string& text, SettingValues& v) {
  const ValueRef ref = k.into(v);
  const bool isShort = std::holds_alternative<int16_t*>(ref);
  switch (k.conversion) {
    case Conversion::Compared:
      break;
    case Conversion::Text:
      as<std::string>(ref) = text;
      break;
    case Conversion::Trimmed:
      as<std::string>(ref) = vb::Trim(text);
      break;
    case Conversion::Flag:
      as<bool>(ref) = vb::UCase(text) == "TRUE";
      break;
    case Conversion::Boolean:
      // "True"/"False" in any capitals read as -1/0, like every other number.
      as<bool>(ref) = vb::CDbl(text) != 0;
      break;
    case Conversion::Decimal:
      as<double>(ref) = vb::CDbl(text);
      break;
    case Conversion::Whole:
      if (isShort)
        as<int16_t>(ref) = vb::CInt(text);
      else
        as<int32_t>(ref) = vb::CLng(text);
      break;
    case Conversion::Leading:
      if (isShort)
        as<int16_t>(ref) = vb::CInt(vb::Val(text));
      else
        as<int32_t>(ref) = vb::CLng(vb::Val(text));
      break;
    case Conversion::NotUsed:
      as<bool>(ref) = false;
      break;
  }
}

std::string valueText(const SettingKey& k, SettingValues& v) {
  const ValueRef ref = k.into(v);
  switch (k.form) {
    case SaveForm::Never:
      return "";
    case SaveForm::Version:
      return ProgramVersionText();
    case SaveForm::AsHeld:
    case SaveForm::Secret:
      return as<std::string>(ref);
    case SaveForm::YesNo:
      return as<bool>(ref) ? "True" : "False";
    case SaveForm::Integer:
      if (std::holds_alternative<int16_t*>(ref)) return std::to_string(as<int16_t>(ref));
      return std::to_string(as<int32_t>(ref));
    case SaveForm::Plain:
      return vb::CStr(as<double>(ref));
    case SaveForm::Spaced:
      return vb::Str(as<double>(ref));
    case SaveForm::ThreePlace:
      return vb::Str(vb::Round(as<double>(ref), 3));
  }
  return "";
}

bool featureAllows(const SettingKey& k, const Settings& s) {
  switch (k.condition) {
    case Condition::BundleLoaderEdition:
      return s.BundleLoaderEdition();
    case Condition::TalArrayFeature:
      return s.TalArrayFeature();
    default:
      return true;
  }
}

std::string sourceOf(const SettingKey& k) { return std::string("Config.ini ") + k.key; }

}  // namespace

// The load's own steps on the settings (forced values and the once-per-run IO option).
class ConfigLoader {
 public:
  static bool run(Services& services, OperatorNotices& notices);

 private:
  static bool reads(const SettingKey& k, const Settings& s);
  static std::string defaultText(const SettingKey& k, const Settings& s, const DataFolders& folders);
  static void after(const SettingKey& k, Settings& s);
};

bool ConfigLoader::reads(const SettingKey& k, const Settings& s) {
  switch (k.condition) {
    case Condition::FirstLoadOnly:
      return !s.IOOptionLoaded();
    case Condition::NotMicroLynx:
      return s.DriveType() != "MicroLynx";  // the exact text, capitals included
    default:
      return featureAllows(k, s);
  }
}

std::string ConfigLoader::defaultText(const SettingKey& k, const Settings& s,
                                      const DataFolders& folders) {
  switch (k.computed) {
    case ComputedDefault::None:
      return k.defaultText;
    case ComputedDefault::AutoPusherBitmap:
      return (fs::programFolder() / "Alum.bmp").string();
    case ComputedDefault::StrokeValue:
      return vb::CStr(s.DriveStroke(0));
    case ComputedDefault::FirstProfileExtension:
      return s.ProfileDiagramExtension(0);
    case ComputedDefault::PartsDatabase:
      return folders.DataFolder() + "\\TSParts.mdb";
  }
  return k.defaultText;
}

void ConfigLoader::after(const SettingKey& k, Settings& s) {
  SettingValues& v = s.values();
  switch (k.post) {
    case PostStep::None:
      break;
    case PostStep::NormalizeDriveType:
      if (vb::UCase(v.DriveType) == "MDRIVE") v.DriveType = "MDRIVE";
      break;
    case PostStep::ClampRunCurrent:
      if (v.RunCurrent[0] > 100) v.RunCurrent[0] = 100;
      if (v.RunCurrent[0] < 30) v.RunCurrent[0] = 30;
      break;
    case PostStep::ClampHoldCurrent:
      if (v.HoldCurrent[0] > 80) v.HoldCurrent[0] = 80;
      if (v.HoldCurrent[0] < 30) v.HoldCurrent[0] = 30;
      break;
    case PostStep::NoFirstFitInBundleLoader:
      if (s.BundleLoaderEdition()) v.FirstFit = false;
      break;
    case PostStep::MaxIterAtLeast1000:
      if (v.MaxIter < 1000) v.MaxIter = 1000;
      break;
  }
}

bool ConfigLoader::run(Services& services, OperatorNotices& notices) {
  Settings& s = services.settings;
  SettingValues& v = s.values();
  s.InitProfileDiagramSettings();

  const std::string path = services.folders.ConfigIniPath();
  if (!fs::fileExists(path)) {
    if (!notices.AskYesNo("Press Yes to re-create the Config.ini file with the default settings.\r\n"
                          "Press No to close and try again.",
                          "WARNING! Could not find Config.ini"))
      return false;
  }

  const IniFile ini(fs::resolveNoCase(fs::mapPathOrInvalid(path)));
  bool rewrite = false;
  std::string failures;

  for (const SettingKey& k : SettingKeys()) {
    if (!reads(k, s)) continue;
    if (k.condition == Condition::FirstLoadOnly) s.IOOptionLoaded_ = true;

    std::string text = ini.get(k.section, k.key);
    if (k.conversion == Conversion::Compared) {
      if (text != ProgramVersionText()) rewrite = true;
      continue;
    }
    // A legacy key stands in for an empty one without asking for a rewrite.
    if (text.empty() && k.fallbackKey) text = ini.get(k.section, k.fallbackKey);
    if (text.empty() && k.missing != Missing::StaysEmpty) {
      text = defaultText(k, s, services.folders);
      if (k.missing == Missing::Rewrite) rewrite = true;
    }
    if (k.oldText && text == k.oldText) {
      text = k.newText;
      rewrite = true;
    }
    try {
      // A text beyond the range of a number overflows here, inside the row's own recovery.
      if (k.belowOneText && vb::Val(text) < 1) text = k.belowOneText;
      store(k, text, v);
    } catch (const vb::Error& e) {
      // One unreadable value must not cost the others: it takes its default and the load goes on.
      if (!failures.empty()) failures += "\r\n";
      failures += vb::Error(e.number(), e.description(), sourceOf(k)).report();
      // The row's default: a legacy key that stands in for the missing value stands in for an
      // unreadable one too, then the table's default.
      const std::string legacy = k.fallbackKey ? ini.get(k.section, k.fallbackKey) : std::string();
      bool stored = false;
      if (!legacy.empty()) {
        try {
          store(k, legacy, v);
          stored = true;
        } catch (const vb::Error&) {
        }
      }
      if (!stored) store(k, defaultText(k, s, services.folders), v);
    }
    after(k, s);
  }

  s.MiterSawOption_ = false;
  SwitchEventLogOff(services.folders);
  s.OrderGroupingsBySeqNum_ = false;
  s.ComputeScannerLine();

  if (!failures.empty()) services.ShowRedMessage(failures);
  if (rewrite) SaveConfig(services);
  return true;
}


std::string ProgramVersionText() {
  char revision[16];
  std::snprintf(revision, sizeof revision, "%02d", TSST_VERSION_REVISION);
  return std::to_string(TSST_VERSION_MAJOR) + "." + std::to_string(TSST_VERSION_MINOR) + "." +
         revision;
}

void SwitchEventLogOff(DataFolders& folders) { folders.logging_ = false; }

bool LoadConfig(Services& services, OperatorNotices& notices) {
  return LoadConfigFile(services, notices);
}
bool LoadConfigFile(Services& services, OperatorNotices& notices) {
  return ConfigLoader::run(services, notices);
}

void SaveConfig(Services& services) { SaveConfigFile(services); }

void SaveConfigFile(Services& services) {
  auto showRed = [&](const std::string& text) { services.ShowRedMessage(text); };
  const auto target = fs::mapPathForWriting(services.folders.ConfigIniPath());
  if (!target) {
    showRed("Could not save Config.ini: the data folder is not a valid path");
    return;
  }
  // The file is rewritten in one pass from what it holds now: one that exists but cannot be
  // read would lose every line the save does not write, so it is left alone.
  const auto resolved = fs::resolveNoCase(*target);
  std::error_code ec;
  if (fs::stdfs::exists(resolved, ec) && !fs::readFile(resolved)) {
    showRed("Could not save Config.ini: the file cannot be read");
    return;
  }
  Settings& s = services.settings;
  SettingValues& v = s.values();
  IniFile ini(resolved);
  ini.setMode(fs::stdfs::perms::owner_read | fs::stdfs::perms::owner_write);

  std::string problems;
  auto problem = [&](const std::string& line) {
    if (!problems.empty()) problems += "\r\n";
    problems += line;
  };

  for (const SettingKey* k : SettingKeysInSaveOrder()) {
    if (!featureAllows(*k, s)) continue;
    if (k->form == SaveForm::Secret) {
      std::string& secret = *std::get<std::string*>(k->into(v));
      // Empty and "NONE" (any letter case) mean "no password" and stay as they are: a hash of
      // "NONE" would lock the screen behind a password no one can type on its keypad.
      if (!PasswordMeansNone(secret) && !IsPasswordHash(secret)) {
        auto hash = HashPassword(secret);
        if (!hash) {  // never written in the clear: the file keeps its line
          problem(std::string("Could not save Config.ini: ") + k->key + " could not be hashed");
          continue;
        }
        secret = *hash;
      }
    }
    std::string text;
    try {
      text = valueText(*k, v);
    } catch (const vb::Error& e) {
      problem(vb::Error(e.number(), e.description(), sourceOf(*k)).report());
      continue;
    }
    if (!ini.set(k->section, k->key, text))
      problem(std::string("Could not save Config.ini: ") + k->key + " holds a line break");
  }

  std::string error;
  if (!ini.save(&error)) problem("Could not save Config.ini: " + error);
  if (!problems.empty()) showRed(problems);
}

}  // namespace tsst
