/*
 * Maps page and preset numbers to the keys of one INI file and builds the captions shown for them.
 * Reads for display go through a Snapshot, which keeps one IniFile for all its lookups, while the
 * writes and AllowEdit go to path_ one key at a time. Pages count from 0 in the arguments but from
 * 1 in keys and captions.
 */
#include "presets/offsets_ini.h"

#include "platform/fs/paths.h"
#include "platform/ini/ini.h"
#include "platform/vb/vb.h"

namespace tsst::presets {
namespace {
constexpr char kPageNames[] = "PageNames";
constexpr char kOffsets[] = "Offsets";
constexpr char kSettings[] = "OffsetsSettings";

std::string pageKey(int page) { return "Page" + std::to_string(page + 1); }
}  // namespace

// Position must stay within 0 to 11: page 0 with position 12 would give 13, the number of page 1,
// position 0.
int PresetNumber(int page, int position) { return page * kPresetsPerPage + position + 1; }

std::string PageNumberCaption(int page) { return "Page Number " + std::to_string(page + 1); }

std::string PageNameCaption(int page, const std::string& name) {
  return name.empty() ? "Page " + std::to_string(page + 1) + " Name" : name;
}

std::string PresetCaption(const std::string& label, const std::string& offset) {
  return offset.empty() ? std::string() : label + " (" + offset + ")";
}

double OffsetValue(const std::string& offset) { return vb::Val(offset); }

bool CanChoose(const std::string& offset) { return !offset.empty() && OffsetValue(offset) != 0; }

std::string ChoiceCaption(const std::string& label, const std::string& valueText) {
  return label + "\r\nOffset =" + valueText;
}

OffsetsIni::Snapshot::Snapshot(const std::string& path) {
  auto p = fs::mapPath(path);
  // A path that cannot be mapped becomes an empty one, so ini_ is always set and the getters need
  // no null check.
  ini_ = std::make_unique<IniFile>(p ? fs::resolveNoCase(*p) : std::filesystem::path());
}

// Defined here because unique_ptr needs the complete IniFile to delete it, and the header only
// declares that class.
OffsetsIni::Snapshot::~Snapshot() = default;

std::string OffsetsIni::Snapshot::PageName(int page) const { return ini_->get(kPageNames, pageKey(page)); }

PresetEntry OffsetsIni::Snapshot::Preset(int number) const {
  const std::string k = std::to_string(number);
  return {ini_->get(kOffsets, "Image" + k), ini_->get(kOffsets, "Label" + k),
          ini_->get(kOffsets, "Offset" + k)};
}

std::string OffsetsIni::Snapshot::ZeroImage() const { return ini_->get(kOffsets, "Image0"); }

bool OffsetsIni::WritePageName(int page, const std::string& name) const {
  return WriteIni(kPageNames, pageKey(page), name, path_);
}

bool OffsetsIni::WriteZeroImage(const std::string& path) const {
  return WriteIni(kOffsets, "Image0", path, path_);
}

bool OffsetsIni::WritePreset(int number, const PresetEntry& entry) const {
  const std::string k = std::to_string(number);
  bool ok = WriteIni(kOffsets, "Image" + k, entry.image, path_);
  // The write stands before "&& ok" so that a refused key does not skip the ones after it; keys
  // already written stay written.
  ok = WriteIni(kOffsets, "Offset" + k, entry.offset, path_) && ok;
  return WriteIni(kOffsets, "Label" + k, entry.label, path_) && ok;
}

bool OffsetsIni::AllowEdit() const {
  std::string value = ReadIni(kSettings, "AllowEdit", path_);
  if (value.empty()) {
    WriteIni(kSettings, "AllowEdit", "Yes", path_);  // a failed write still lets DEFINE work
    value = "Yes";
  }
  return vb::UCase(value) == "YES";
}

}  // namespace tsst::presets
