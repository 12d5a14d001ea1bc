/*
 * Moves the preset tables to and from the ini file, one section per page. Loading overwrites every
 * name and preset slot, so nothing from an earlier load stays behind. Saving takes the page names
 * from the caller's titles and not from PresetPageName, and PresetSetMode is neither read nor
 * written.
 */
#include "shell/presets_file.h"

#include "config/data_folders.h"
#include "platform/fs/paths.h"
#include "platform/ini/ini.h"
#include "platform/vb/vb.h"

namespace tsst {


namespace {
std::string section(int page) { return "PresetPage" + std::to_string(page); }
}  // namespace

void LoadPresets(const DataFolders& folders, PresetTables& t) {
  auto file = fs::mapPath(folders.PresetsIniPath());
  // Without a mapped path the reader gets an empty one instead of returning early, so the loops
  // below still run over the tables.
  IniFile ini(file ? fs::resolveNoCase(*file) : std::filesystem::path());
  for (int k = 1; k <= kPresetPages; ++k) {
    std::string name = ini.get(section(k), "Name");
    t.PresetPageName[k] = name.empty() ? "Page " + std::to_string(k) : name;
    for (int i = 1; i <= kPresetsPerPage; ++i) {
      // The whole line: cut at the reader's usual 511 characters, "label,12.5" could read as
      // another position ("...,12").
      const std::string v = ini.getWhole(section(k), std::to_string(i));
      // The last comma ends the label: a position never holds one.
      const auto c = v.rfind(',');
      // "A,B,36" gives the label "A,B" and the position "36"; "Stile," gives an empty position,
      // and the label is then dropped with it.
      const std::string pos = c == std::string::npos ? "" : v.substr(c + 1);
      if (c != std::string::npos && !pos.empty() && vb::IsNumeric(pos)) {
        t.PresetLabels[k][i] = v.substr(0, c);
        t.PresetPositions[k][i] = pos;
      } else {
        t.PresetLabels[k][i].clear();
        t.PresetPositions[k][i].clear();
      }
    }
  }
}

bool SavePresets(const DataFolders& folders, const PresetTables& t,
                 const std::array<std::string, kPresetPages + 1>& pageTitles) {
  auto file = fs::mapPathForWriting(folders.PresetsIniPath());
  // Leaves before any value is set.
  if (!file) return false;
  IniFile ini(fs::resolveNoCase(*file));
  for (int k = 1; k <= kPresetPages; ++k) {
    ini.set(section(k), "Name", pageTitles[k]);
    for (int i = 1; i <= kPresetsPerPage; ++i)
      ini.set(section(k), std::to_string(i), t.PresetLabels[k][i] + "," + t.PresetPositions[k][i]);
  }
  return ini.save();
}

}  // namespace tsst
