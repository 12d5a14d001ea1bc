/*
 * Turns the texts of a bar program into file bytes and back, checks typed entries, lays the cuts
 * out along the bar and tallies pieces by name. Lengths stay text in the program, so they are
 * written as typed; the checks go through LeadingNumber to get a value. Reading splits the bytes
 * into lines, tries each as strict quoted values and falls back to a plain comma split. The free
 * functions keep no state, while PusherHistory holds its list between calls: Load replaces it,
 * Count adds to it and Save renders it. File access is left to the caller, which passes and
 * receives text.
 */
#include "pusher/bar_program.h"

#include <cmath>

#include "platform/vb/vb.h"

namespace tsst {

double LeadingNumber(const std::string& text) {
  try {
    return vb::Val(text);
  } catch (const vb::Error&) {
    return 0;
  }
}

bool PositiveNumber(const std::string& text) {
  // Val stops at the first character that doesn't fit a number, so "12x" would pass on its value
  // of 12 alone; IsNumeric looks at the whole text and refuses it.
  return LeadingNumber(text) > 0 && vb::IsNumeric(text);
}

// ---- The bar program ----

std::string StripQuotes(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '"') out += c;
  return out;
}

namespace {

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Quoted comma-separated values; nullopt when the line is not well formed as such.
std::optional<std::vector<std::string>> csvFields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (true) {
    std::string field;
    if (i < n && line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < n) {
        if (line[i] == '"') {
          // Inside quotes a doubled quote stands for one, so "6"" pipe" yields 6" pipe; a single
          // quote ends the field.
          if (i + 1 < n && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        field += line[i++];
      }
      // After the closing quote only a comma or the line's end may follow. The raw line "12"","0"
      // fails here: the doubled quote reads as an inch mark, the comma joins the field, and the
      // next quote closes it in front of a 0. The caller then splits it plainly into 12 and 0.
      if (!closed || (i < n && line[i] != ',')) return std::nullopt;
    } else {
      while (i < n && line[i] != ',') {
        if (line[i] == '"') return std::nullopt;
        field += line[i++];
      }
    }
    fields.push_back(std::move(field));
    // Tested before the comma is stepped over, so a line ending in a comma goes round once more
    // and gains an empty last field.
    if (i >= n) return fields;
    ++i;  // the comma
  }
}

}  // namespace

std::string WriteBarProgram(const BarProgram& p) {
  const auto flag = [](bool on) { return on ? std::string("1") : std::string("0"); };
  std::string out = quoted(p.overallLength) + "," + quoted(p.loadPosition) + "," +
                    flag(p.printLabels) + "," + flag(p.autoLoad) + "," + flag(p.reload) + "\r\n";
  // The four zeros pad the trim line to the five fields ReadBarProgram demands of each line; it
  // takes only the first of them.
  out += quoted(p.leadTrim) + ",\"0\",\"0\",\"0\",\"0\"\r\n";
  for (const BarCut& c : p.cuts) {
    out += quoted(c.length);
    for (const std::string& l : c.labels) out += "," + quoted(l);
    out += "\r\n";
  }
  return out;
}

std::vector<std::string> BarProgramFields(const std::string& line) {
  if (auto fields = csvFields(line)) return *fields;
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    // On the last field comma is npos, and substr cuts the oversized count down to the rest of the
    // line.
    out.push_back(StripQuotes(line.substr(start, comma - start)));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

std::optional<BarProgram> ReadBarProgram(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A final line break leaves start at the end of the bytes, so it adds no empty line, whereas a
  // blank line before it is kept and makes the whole file refused below.
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  // Must come before the next test: with fewer than two lines the unsigned size() - 2 would wrap
  // to a huge number.
  if (lines.size() < 2) return std::nullopt;
  if (lines.size() - 2 > static_cast<std::size_t>(BarProgram::kMaxCuts)) return std::nullopt;
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : lines) {
    if (line.empty()) return std::nullopt;
    std::vector<std::string> f = BarProgramFields(line);
    // Guarantees indexes 0 to 4 for the reads below; fields beyond the fifth are ignored.
    if (f.size() < 5) return std::nullopt;
    rows.push_back(std::move(f));
  }
  BarProgram p;
  p.overallLength = rows[0][0];
  p.loadPosition = rows[0][1];
  p.printLabels = rows[0][2] == "1";
  p.autoLoad = rows[0][3] == "1";
  p.reload = rows[0][4] == "1";
  p.leadTrim = rows[1][0];
  for (std::size_t r = 2; r < rows.size(); ++r) {
    BarCut c;
    c.length = rows[r][0];
    for (int k = 0; k < 4; ++k) c.labels[static_cast<std::size_t>(k)] = rows[r][k + 1];
    p.cuts.push_back(std::move(c));
  }
  return p;
}

// ---- The checks ----

std::optional<std::string> EnterFieldCheck(int field, const std::string& text,
                                           double overallLength) {
  const double v = LeadingNumber(text);
  if (field <= 99) {
    if (v > 0 && v <= overallLength && vb::IsNumeric(text)) return std::nullopt;
    return "Invalid entry in the 'Cut Length' Box.";
  }
  if (field == AutoPusherApi::kLoadPositionField) {
    // The load position may equal the overall length but not fall short of it: for a bar of 36, 36
    // passes and 35.9 is refused.
    if (v > 0 && v >= overallLength && vb::IsNumeric(text)) return std::nullopt;
    return "Invalid entry in the 'Load Position' Box.";
  }
  if (field == AutoPusherApi::kOverallLengthField) {
    if (PositiveNumber(text)) return std::nullopt;
    return "Invalid entry in the 'Overall Length' Box.";
  }
  return std::nullopt;
}

std::optional<std::string> AddCutsCheck(const std::string& length, const std::string& quantity,
                                        const std::string& overallLength, int cutCount) {
  if (!PositiveNumber(length)) return "Invalid entry in the 'Add Cut Length' Box.";
  if (!PositiveNumber(quantity)) return "Invalid entry in the 'Add Cut Quantity' Box.";
  if (!PositiveNumber(overallLength))
    return "Please enter a length Greater than zero in the 'Overall Length' box.";
  // Reaching the limit exactly is allowed: 38 cuts plus 2 pass, 38 plus 3 do not.
  if (cutCount + LeadingNumber(quantity) > BarProgram::kMaxCuts)
    return "The software can only hold 40 total cuts.";
  return std::nullopt;
}

std::optional<std::string> LoadCheck(double overallLength, double loadPosition) {
  // Exactly 1 is refused too, and the negated form also turns away a NaN.
  if (!(overallLength > 1)) return "OAL is not valid. ";
  if (!(loadPosition > 1)) return "Load Pos. is not valid.";
  if (overallLength > loadPosition) return "LOAD POSITION CANNOT BE LESS THAN THE OAL.";
  return std::nullopt;
}

// ---- The drawing ----

std::string UnitMark(bool metric) { return metric ? "mm" : "\""; }

BarDrawing DrawBar(const BarGeometry& bar) {
  BarDrawing d;
  const double L = bar.overallLength;
  if (L <= 0) return d;
  if (L > bar.stroke) {
    d.outcome = BarDrawing::Outcome::OverStroke;
    d.errors = true;
    d.toast = "The OAL is greater than the capacity of the TalaStop.";
    return d;
  }
  d.outcome = BarDrawing::Outcome::Drawn;
  double y = 0;
  if (bar.leadTrim > 0) {
    d.trimEnd = bar.leadTrim;
    y = bar.leadTrim;
  }
  // y is where the current piece starts. With a trim of 0.5, a kerf of 0.125 and a length of 10,
  // the cut line falls at 10.5 and the next piece starts at 10.625.
  for (double len : bar.cuts) {
    d.rows.push_back({y + len / 2 + bar.kerf, y + len});
    y += len + bar.kerf;
  }
  // The clamp offset sets the unusable end only with an I/O option above 1 and when it is at least
  // the low limit; otherwise the low limit does.
  const bool clamp = bar.ioOption > 1 && !(bar.lowLimit > bar.clampOffset);
  const double a = clamp ? bar.clampOffset : bar.lowLimit;
  const std::string pattern = bar.metric ? "###0.00" : "###0.000";
  d.unusableCaption = std::string(clamp ? "Clamp Offset (" : "Home Offset/LL (") +
                      vb::Format(a, pattern) + UnitMark(bar.metric) + ")";
  // From here y also includes the unusable end. If the cuts end at 20.75 and a is 4, a bar of 36
  // has 11.25 remaining.
  y += a;
  d.unusableStart = L - a;
  d.remaining = vb::Format(L - y, bar.metric ? "##0.00" : "##0.000") + UnitMark(bar.metric);
  // Judges the rounded text rather than L - y, so a shortfall too small to show, such as 0.0001,
  // does not count as an error.
  if (LeadingNumber(d.remaining) < 0) {
    d.errors = true;
    d.toast = "The Bar's Overall Length is too short for this many cut-lengths.";
  }
  return d;
}

// ---- The part counter ----

void PusherHistory::Load(const std::optional<std::string>& fileText) {
  entries_.assign(1, PusherHistoryEntry{});
  if (!fileText) {
    entries_[0].Name = "0";
    return;
  }
  std::size_t start = 0, k = 0;
  const std::string& text = *fileText;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    start = end + 1;
    // k advances on blank and comma-less lines too, which leaves default entries at their places;
    // Save and Lines pass over these because their names are empty.
    if (entries_.size() < k + 1) entries_.resize(k + 1);
    // The count follows the last comma, so a name holding a comma keeps its count.
    const std::size_t comma = line.rfind(',');
    if (!vb::Trim(line).empty() && comma != std::string::npos) {
      entries_[k] = {vb::Trim(line.substr(0, comma)), LeadingNumber(line.substr(comma + 1))};
    }
    ++k;
  }
}

std::string PusherHistory::Save() {
  std::string out;
  for (PusherHistoryEntry& e : entries_) {
    e.Name = vb::Trim(e.Name);
    // Entries without a name or with a count of 0 are left out of the text but stay in the list,
    // so the "0" placeholder of a missing file is not written while its count is 0.
    if (!e.Name.empty() && e.Count != 0) out += e.Name + "," + vb::CStr(e.Count) + "\r\n";
  }
  return out;
}

void PusherHistory::Count(const std::string& name, double stacked) {
  PusherHistoryEntry* found = nullptr;
  for (PusherHistoryEntry& e : entries_)
    if (e.Name == name) found = &e;
  if (found)
    found->Count += stacked;
  else
    entries_.push_back({name, stacked});
}

std::vector<std::string> PusherHistory::Lines() const {
  std::vector<std::string> out;
  for (const PusherHistoryEntry& e : entries_) {
    const std::string name = vb::Trim(e.Name);
    if (name == "0" || name.empty() || e.Count == 0) continue;
    out.push_back(e.Name + "\t" + vb::CStr(e.Count));
  }
  return out;
}

std::string HistoryName(const PusherCutLabels& labels, const std::string& lengthText,
                        bool metric) {
  const std::string label = vb::Trim(labels[0]);
  return label.empty() ? lengthText + UnitMark(metric) : label;
}

}  // namespace tsst
