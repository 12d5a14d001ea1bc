#include "config/services.h"

#include "config/runtime_folders.h"
#include "platform/msgbox/msgbox.h"

namespace tsst {

void Services::WriteLog(const std::string& message) const { tsst::WriteLog(folders, message); }

void Services::ShowRedMessage(const std::string& text) const {
  if (redMessage) {
    redMessage(text);
    return;
  }
  MsgBox(text, MsgButtons::OK, std::nullopt, MsgIcon::Critical);
}

}  // namespace tsst
