#pragma once
// The rules of the work-order entry screen: an entry of the list typed at the saw, and the
// work-order file the list is saved as (the format the work-order screen reads).
#include <string>
#include <vector>

#include "work_orders/work_order_list.h"

namespace tsst::work_orders {

// A list holds no more entries, and a line no larger quantity, than the work-order screen
// reads back: a saved list always opens there.
inline constexpr int kMaxEntries = kMaxWorkOrderFileLines - 1;
inline constexpr long kMaxEntryQuantity = 32767;

// "length,quantity": the length box's number through "###0.000" (inch display) or "###0.00"
// (millimetres); the quantity box's number, 1 when it is below 1, through "###0".
std::string EntryText(const std::string& lengthBox, const std::string& quantityBox, bool metric);

// The quantity box after ADD: "1" when its number is below 1, else as typed.
std::string EntryQuantityBox(const std::string& quantityBox);

// Why ADD takes no entry into a list of `listed` entries ("" when it takes it): the list is
// full, or the quantity as it would be written is beyond kMaxEntryQuantity.
std::string RefuseEntry(int listed, const std::string& quantityBox);

// The file of a list of entries: the header "Line, Length, Qty,,,,,,,", then for entry i the
// line i + 1, its length and quantity texts and seven empty user fields; every line ends CR LF.
std::string WorkOrderFileText(const std::vector<std::string>& entries);

}  // namespace tsst::work_orders
