/*
 * Edits a part's "|"-joined scribe list by cutting it at the bars, working on the entries and
 * joining them again. The turn end for end depends on its order: the rest up to the part's end is
 * added first, because after the reversal it is the first increment.
 */
#include "parts_processor/conversion/scribe_lists.h"

#include <cmath>
#include <vector>

#include "parts_processor/core/processor_tools.h"
#include "platform/vb/vb.h"

namespace tsst::parts_processor {

namespace {

// Empty entries are kept, so "a||b" gives three parts and an empty list gives one; the result is
// never empty.
std::vector<std::string> splitBars(const std::string& list) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t bar = list.find('|', start);
    if (bar == std::string::npos) {
      parts.push_back(list.substr(start));
      return parts;
    }
    parts.push_back(list.substr(start, bar - start));
    start = bar + 1;
  }
}

std::string joinBars(const std::vector<std::string>& parts) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += "|";
    out += parts[i];
  }
  return out;
}

// The sum of the entries that are numbers; the others are passed over.
double numberSum(const std::string& list) {
  double sum = 0;
  for (const auto& p : splitBars(list))
    if (const auto v = EntryNumber(p)) sum += *v;
  return sum;
}

}  // namespace

std::string ConvertScribeUnits(const std::string& list, double factor, int decimals) {
  const std::string text = vb::Trim(list);
  if (text.empty()) return "";
  std::vector<std::string> kept;
  for (const auto& p : splitBars(text)) {
    const auto v = EntryNumber(p);
    if (!v || *v <= 0) continue;
    kept.push_back(vb::CStr(vb::Round(*v * factor, decimals)));
  }
  return joinBars(kept);
}

std::string ReverseTheScribes(const std::string& list) {
  if (list.empty()) return list;
  auto parts = splitBars(list);
  if (parts.size() == 1) return list;
  return joinBars({parts.rbegin(), parts.rend()});
}

std::string CheckForAddEndScribe(const std::string& list, double partLength) {
  const double sum = numberSum(list);
  if (sum < 0.2) return list;
  if (std::fabs(sum - partLength) < 0.3) return list;
  const double rest = vb::Round(partLength - sum, 3);
  // A negative rest means the marks run past the end: "60|60" on a length of 100 gives -20, and
  // nothing is added.
  if (rest >= 0) return list + "|" + vb::CStr(rest);
  return list;
}

std::string CheckForRemoveEndScribe(const std::string& list, double partLength) {
  if (list.empty()) return list;
  const size_t bar = list.rfind('|');
  if (bar == std::string::npos) return list;
  // Entries that are not numbers add nothing to the sum, yet the last entry is cut whatever it
  // holds.
  if (partLength - numberSum(list) >= 0.3) return list;
  return list.substr(0, bar);
}

// "10|20" on a length of 100 becomes "10|20|70", then "70|20|10"; its sum reaches the end, so the
// last entry goes and "70|20" is left.
std::string ReverseScribeList(const std::string& list, double partLength) {
  return CheckForRemoveEndScribe(ReverseTheScribes(CheckForAddEndScribe(list, partLength)),
                                 partLength);
}

}  // namespace tsst::parts_processor
