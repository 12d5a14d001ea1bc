/*
 * Parses work-order bytes into lines and steps through them as parts are cut. Bytes are split into
 * text lines, then into fields, which are cleaned and converted; a failure becomes a refusal with
 * its reason, never half an order marked ok. The list takes over a parsed file and counts lines
 * from 1, with 0 for none shown yet. Its line count includes the header, so the last line's number
 * is the count less one.
 */
#include "work_orders/work_order_list.h"

#include <algorithm>

#include "platform/fs/paths.h"
#include "platform/vb/code_page.h"
#include "platform/vb/vb.h"
#include "work_orders/work_order_state.h"

namespace tsst::work_orders {

namespace {

// A comma always separates, inside double quotes too.
std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::string::size_type start = 0;
  // Yields one field more than there are commas, so an empty line gives one empty field.
  for (;;) {
    const auto comma = line.find(',', start);
    if (comma == std::string::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
}

WorkOrderRead Refused(std::string why) {
  WorkOrderRead r;
  r.why = std::move(why);
  return r;
}

WorkOrderLine ParseLine(const std::string& text) {
  WorkOrderLine line;
  const std::vector<std::string> f = SplitFields(text);
  const size_t n = f.size();
  // A line of a single field is kept, but even its id stays empty.
  if (n >= 2) {
    line.LineId = CleanString(f[0]);
    line.LineLength = vb::Val(CleanString(f[1]));
  }
  if (n >= 3) {
    // Rounded to the nearest whole number, a half to the even one; beyond 16 bits: Error 6.
    line.LineQuantity = vb::CInt(vb::Val(CleanString(f[2])));
    line.RemainingQuantity = line.LineQuantity;
  }
  // Here k is the field's number from 1: field 4 goes to UserFields[0] and field 9 to
  // UserFields[5].
  for (size_t k = 4; k <= 9; ++k)
    if (n >= k) line.UserFields[k - 4] = CleanString(f[k - 1]);
  // The seventh user field only on a line of exactly ten fields.
  if (n == 10) line.UserFields[6] = CleanString(f[9]);
  return line;
}

}  // namespace

std::string CleanString(const std::string& text) {
  std::string s = vb::Trim(text);
  if (!s.empty() && s[0] == '"') {
    // Must come before the substr: for a size of 1, size() - 2 would wrap round to a huge length.
    if (s.size() < 2) throw ::vb::invalidArgumentError("CleanString");
    s = s.substr(1, s.size() - 2);
  }
  return vb::Trim(s);
}

std::vector<std::string> WorkOrderTextLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  while (start < bytes.size()) {
    const auto end = bytes.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(vb::FromCp1252(bytes.substr(start)));
      break;
    }
    lines.push_back(vb::FromCp1252(bytes.substr(start, end - start)));
    start = end + 1;
    // CR LF is one line end; LF CR is two.
    if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return lines;
}

WorkOrderRead ParseWorkOrder(const std::string& bytes) {
  const std::vector<std::string> text = WorkOrderTextLines(bytes);
  if (static_cast<int>(text.size()) > kMaxWorkOrderFileLines)
    return Refused("The work order has more than 5000 lines.");
  WorkOrderRead r;
  if (!text.empty()) {
    const std::vector<std::string> header = SplitFields(text[0]);
    if (header.size() > 10) return Refused("The work order's first line has more than ten fields.");
    // Captions are not cleaned, so blanks and quotes stay. The refusal above ten fields keeps the
    // index at 6 or below.
    for (size_t k = 4; k <= header.size(); ++k) r.file.captions[k - 4] = header[k - 1];
  }
  for (size_t i = 1; i < text.size(); ++i) {
    try {
      r.file.lines.push_back(ParseLine(text[i]));
    } catch (const vb::Error& e) {
      const std::string what = e.number() == 6 ? "a quantity out of range" : "a field of a lone double quote";
      return Refused("Line " + std::to_string(i) + " of the work order has " + what + ".");
    }
  }
  r.ok = true;
  return r;
}

WorkOrderRead ReadWorkOrderFile(const std::string& path) {
  const std::optional<std::string> bytes = fs::readFile(fs::mapPathOrInvalid(path));
  if (!bytes) return Refused("The work order could not be read.");
  return ParseWorkOrder(*bytes);
}

// ---- The open order ----

void WorkOrderList::Clear() {
  lines_.clear();
  captions_ = {};
  lineCount_ = 0;
  current_ = 0;
}

void WorkOrderList::Take(WorkOrderFile file) {
  captions_ = file.captions;
  // Counted before the lines are moved out of the file, since LineCount reads their size.
  lineCount_ = file.LineCount();
  lines_ = std::move(file.lines);
  current_ = 0;
}

const WorkOrderLine* WorkOrderList::Line(int number) const {
  if (number < 1 || number > static_cast<int>(lines_.size())) return nullptr;
  return &lines_[static_cast<size_t>(number - 1)];
}

LineBoxes WorkOrderList::ShowCurrentLine() {
  // Happens even with no lines; Current() then gives null and the boxes stay empty.
  if (current_ <= 0) current_ = 1;
  LineBoxes boxes;
  const WorkOrderLine* l = Current();
  if (!l) return boxes;
  boxes[0] = l->LineId;
  boxes[1] = vb::CStr(l->LineLength);
  boxes[2] = std::to_string(l->RemainingQuantity) + " of " + std::to_string(l->LineQuantity);
  std::copy(l->UserFields.begin(), l->UserFields.end(), boxes.begin() + 3);
  return boxes;
}

void WorkOrderList::NextLine() {
  if (lines_.empty()) return;
  if (current_ + 1 >= lineCount_) {
    state_.WorkOrderComplete = true;
    return;
  }
  ++current_;
}

void WorkOrderList::PreviousLine() {
  if (lines_.empty() || current_ <= 1) return;
  --current_;
  state_.WorkOrderComplete = false;
}

void WorkOrderList::PartCut() {
  // The cast is defined behaviour because lines_ itself is not const and this method may change
  // it.
  auto* l = const_cast<WorkOrderLine*>(Current());
  if (!l) return;
  if (l->RemainingQuantity >= 1) {
    --l->RemainingQuantity;
    // From 3 to 2 the line stays; from 1 to 0 control falls through to NextLine, which on the last
    // line sets the complete mark.
    if (l->RemainingQuantity > 0) return;
  }
  NextLine();
}

void WorkOrderList::ResetRemainingQuantities() {
  for (WorkOrderLine& l : lines_) l.RemainingQuantity = l.LineQuantity;
}

void WorkOrderList::Rerun() {
  ResetRemainingQuantities();
  current_ = 1;
  state_.WorkOrderComplete = false;
}

}  // namespace tsst::work_orders
