#include "parts_processor/core/position_lists.h"

#include <string_view>

#include "parts_processor/core/processor_tools.h"
#include "platform/msgbox/msgbox.h"
#include "platform/vb/vb.h"

namespace tsst::parts_processor {

namespace {

struct ListMessages {
  const char* notANumber;
  const char* negative;
  const char* beyondLength;
};

constexpr ListMessages kScribes{
    "A Scribe Location can not be evaluated as a number.", "A Scribe Location value is < 0.",
    "The last absolute Scribe position (sum of incremental positions) exceeds the part length."};
constexpr ListMessages kSpaceBalls{
    "A Space Ball location can not be evaluated as a number.", "A Space Ball location is < 0.",
    "The last absolute Space Ball position (sum of incremental positions) exceeds the part "
    "length."};

void checkList(const ListMessages& m, const std::string& list, bool& isError,
               std::string& message, double partLength) {
  message.clear();
  isError = true;
  try {
    const std::string text = vb::Trim(list);
    if (text.empty()) {
      isError = false;
      return;
    }
    double sum = 0;
    size_t start = 0;
    while (true) {
      const size_t bar = text.find('|', start);
      const std::string piece = text.substr(start, bar == std::string::npos ? bar : bar - start);
      const auto value = EntryNumber(piece);
      if (!value) {
        message = m.notANumber;
        return;
      }
      if (*value < 0) {
        message = m.negative;
        return;
      }
      sum += *value;
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    if (sum > partLength)
      message = m.beyondLength;
    else
      isError = false;
  } catch (const vb::Error& e) {
    message.clear();
    MsgBox(e.report("Error: "));
  } catch (const std::exception& e) {
    message.clear();
    MsgBox(vb::Error(5, e.what()).report("Error: "));
  }
}

}  // namespace

void CheckScribeList(const std::string& list, bool& isError, std::string& message,
                     double partLength) {
  checkList(kScribes, list, isError, message, partLength);
}

void CheckSpaceBallList(const std::string& list, bool& isError, std::string& message,
                        double partLength) {
  checkList(kSpaceBalls, list, isError, message, partLength);
}

}  // namespace tsst::parts_processor
