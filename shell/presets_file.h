#pragma once
// The four preset pages of 56 named positions and their file Presets.ini in the data folder:
// section "PresetPage<k>", key "Name" and keys "1" to "56" holding label "," position.
#include <array>
#include <string>

namespace tsst {

class DataFolders;

constexpr int kPresetPages = 4;
constexpr int kPresetsPerPage = 56;

struct PresetTables {
  // Index 1..4 (pages) and 1..56 (presets); index 0 is unused.
  std::array<std::string, kPresetPages + 1> PresetPageName;
  std::array<std::array<std::string, kPresetsPerPage + 1>, kPresetPages + 1> PresetLabels;
  std::array<std::array<std::string, kPresetsPerPage + 1>, kPresetPages + 1> PresetPositions;
  // Set mode: one flag for the four pages, from "SET A PRESET" to the next preset pressed.
  bool PresetSetMode = false;
};

// Fills the tables from the file; a missing file gives "Page 1".."Page 4" and empty presets.
// A value is split at its last comma, so a label may hold commas of its own.
void LoadPresets(const DataFolders& folders, PresetTables& tables);

// Writes every page's name (what the page's title shows) and its 56 presets in one pass.
// Returns whether the file was written.
bool SavePresets(const DataFolders& folders, const PresetTables& tables,
                 const std::array<std::string, kPresetPages + 1>& pageTitles);

}  // namespace tsst
