/*
 * Keeps text settings in one INI file under the home folder. Both functions build a fresh IniFile
 * on that path at each call, so no state is held here between calls.
 */
#include "platform/registry/registry.h"

#include <filesystem>

#include "platform/fs/paths.h"
#include "platform/ini/ini.h"

namespace tsst {

namespace {
std::filesystem::path storeFile() { return fs::homeFolder() / "registry.ini"; }
std::string group(const std::string& app, const std::string& section) {
  return app + "\\" + section;
}
}  // namespace

std::string GetSetting(const std::string& appName, const std::string& section,
                       const std::string& key, const std::string& defaultValue) {
  IniFile ini(storeFile());
  // Asking has() first tells a missing key, which yields the default, from a stored empty text,
  // which is returned as it is.
  if (!ini.has(group(appName, section), key)) return defaultValue;
  // A stored text comes back exactly as saved: blanks and quotes are part of it.
  return ini.exact(group(appName, section), key);
}

bool SaveSetting(const std::string& appName, const std::string& section, const std::string& key,
                 const std::string& value) {
  std::error_code ec;
  std::filesystem::create_directories(fs::homeFolder(), ec);
  IniFile ini(storeFile());
  ini.setMode(std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // save() runs only if set() succeeded.
  return ini.set(group(appName, section), key, value) && ini.save();
}

}  // namespace tsst
