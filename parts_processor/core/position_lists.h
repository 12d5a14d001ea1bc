#pragma once
// The checks of a part's position lists: the scribe or space-ball positions as incremental
// distances joined by "|", the first from the part's start; an empty list means none.
// Each piece must be a number (the processor's one number test, blanks around allowed; an empty
// piece is not a number) and 0 or more; the first failing piece ends the check. The sum of the
// pieces may equal the part length but not exceed it.
// On a fault isError comes back true with the message; on success false with an empty message.
// An unexpected failure is shown ("Error: n, desc, src") and leaves isError true with an empty
// message.
#include <string>

namespace tsst::parts_processor {

void CheckScribeList(const std::string& list, bool& isError, std::string& message,
                     double partLength);
void CheckSpaceBallList(const std::string& list, bool& isError, std::string& message,
                        double partLength);

}  // namespace tsst::parts_processor
