/*
 * Turns the typed length and quantity boxes into list entries, and a list of entries into file
 * text. The quantity check and the entry share one quantity text, so what is checked is what is
 * written.
 */
#include "work_orders/work_order_entry.h"

#include "config/text_helpers.h"
#include "platform/vb/vb.h"

namespace tsst::work_orders {

namespace {

std::string QuantityText(const std::string& quantityBox) {
  // The floor of 1 comes before the rounding: "0.4" gives "1", "2.6" gives "3".
  return vb::Format(vb::Val(EntryQuantityBox(quantityBox)), "###0");
}

}  // namespace

std::string EntryQuantityBox(const std::string& quantityBox) {
  // A blank or non-numeric box has the value 0, so it becomes "1" too.
  return vb::Val(quantityBox) < 1 ? "1" : quantityBox;
}

std::string EntryText(const std::string& lengthBox, const std::string& quantityBox, bool metric) {
  const std::string length = vb::Format(vb::Val(lengthBox), metric ? "###0.00" : "###0.000");
  return length + "," + QuantityText(quantityBox);
}

std::string RefuseEntry(int listed, const std::string& quantityBox) {
  if (listed >= kMaxEntries)
    return "A work order holds at most " + std::to_string(kMaxEntries) + " lines.";
  std::string message, value;
  if (!CheckNumberEntry("Quantity", QuantityText(quantityBox), 0, 0, 2, kMaxEntryQuantity, message, value))
    return message;
  return {};
}

std::string WorkOrderFileText(const std::vector<std::string>& entries) {
  std::string text = "Line, Length, Qty,,,,,,,\r\n";
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string& e = entries[i];
    // An entry without a comma is all length, with an empty quantity.
    const auto comma = e.find(',');
    const std::string length = e.substr(0, comma);
    const std::string quantity = comma == std::string::npos ? "" : e.substr(comma + 1);
    text += std::to_string(i + 1) + "," + length + "," + quantity + ",,,,,,,\r\n";
  }
  return text;
}

}  // namespace tsst::work_orders
