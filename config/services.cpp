/*
 * Passes messages to the event log, or to the red message box once one is wired.
 */
#include "config/services.h"

#include "config/runtime_folders.h"

namespace tsst {

// The tsst:: is needed: inside the class the plain name finds this member, not the free function.
void Services::WriteLog(const std::string& message) const { tsst::WriteLog(folders, message); }

void Services::ShowRedMessage(const std::string& text) const {
  if (redMessage)
    redMessage(text);
  else
    WriteLog(text);
}

}  // namespace tsst
