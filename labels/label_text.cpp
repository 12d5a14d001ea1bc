/*
 * Composes a label's texts from one row of a recordset that the caller keeps open. Find filters to
 * one number and records whether a row came; Lines and Objects then read that row slot by slot,
 * and give empty texts when Find has not succeeded. The recordset is held by reference, so moving
 * or refiltering it between Find and the reads changes what they show.
 */
#include "labels/label_text.h"

#include <cstdio>
#include <ctime>

#include "labels/fractions.h"
#include "platform/vb/vb.h"

namespace tsst {

namespace {

constexpr size_t kTextSlots = 12;
constexpr size_t kObjectSlots = 2;

bool isDimension(const std::string& column) {
  const std::string c = vb::UCase(vb::Trim(column));
  return c == "LENGTH" || c == "WIDTH" || c == "THICKNESS";
}

const std::string& entry(const std::vector<std::string>& list, size_t k) {
  // A list of 13 elements serves slots 1 to 12; asking it for slot 13 raises the subscript error
  // instead of reading past the end.
  if (k >= list.size()) throw vb::subscriptError("LabelComposer");
  return list[k];
}

}  // namespace

std::string LabelDateTime(int64_t epochMs) {
  const std::time_t t = static_cast<std::time_t>(epochMs / 1000);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%d/%02d %02d:%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100,
                tm.tm_hour, tm.tm_min);
  return buf;
}

LabelComposer::LabelComposer(db::Recordset& parts, const LabelLayout& layout, std::string fileName,
                             std::string dateTime)
    : parts_(parts), layout_(layout), fileName_(std::move(fileName)), dateTime_(std::move(dateTime)) {}

LabelComposer::~LabelComposer() {
  try {
    parts_.clearFilter();
  } catch (...) {
    // An empty filter names no field; it cannot fail on a recordset that was opened.
  }
}

bool LabelComposer::Find(int32_t autoIdNum) {
  parts_.setFilter({{"AutoIDNum", db::Op::Eq, db::Value(static_cast<long>(autoIdNum))}});
  found_ = !parts_.eof();
  if (found_) parts_.moveFirst();
  return found_;
}

const std::string& LabelComposer::separator(size_t k) const { return entry(layout_.separators, k); }

std::string LabelComposer::fieldText(size_t slot) const {
  const std::string& name = entry(layout_.fieldNames, slot);
  // The reserved words match by exact case and come before the row is read, so a column called
  // FileName is not reached.
  if (name == "EMPTY") return {};
  if (name == "FileName") return fileName_;
  if (name == "DATE/TIME") return dateTime_;
  std::string text = parts_.value(name).toText();
  if (layout_.dimsAsFractions && isDimension(name)) text = FormatAsFraction(text);
  return text;
}

LabelLines LabelComposer::Lines() const {
  LabelLines lines;
  if (!found_) return lines;
  std::array<std::string, kTextSlots + 1> fields;
  for (size_t k = 1; k <= kTextSlots; ++k) {
    std::string text = vb::Trim(fieldText(k));
    // An empty field keeps its place: with "/" after slots 1 and 2, a Null in slot 2 gives "Shelf/
    // /".
    if (text.empty()) text = " ";
    const std::string& sep = separator(k);
    fields[k] = text + (sep.empty() ? " " : sep);
  }
  const bool leads = layout_.separators.size() - 1 > kTextSlots;
  for (size_t j = 0; j < 4; ++j) {
    std::string line = vb::Trim(fields[3 * j + 1] + fields[3 * j + 2] + fields[3 * j + 3]);
    if (leads) {
      const std::string& lead = separator(kTextSlots + 1 + j);
      line = vb::Trim((lead.empty() ? " " : lead) + line);
    }
    lines[j] = line;
  }
  return lines;
}

LabelObjects LabelComposer::Objects() const {
  LabelObjects objects;
  if (!found_) return objects;
  for (size_t i = 0; i < kObjectSlots; ++i) objects[i] = vb::Trim(fieldText(kTextSlots + 1 + i));
  return objects;
}

}  // namespace tsst
