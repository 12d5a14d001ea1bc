#pragma once
// What a link or a rule tells the operator or asks: a message box's text, title, buttons and
// icon, shown by the station's notice service (Notices). Links and rules hold this interface and
// never open a box themselves, so they run in plain tests, which answer from a script
// (tests/support/scripted_notices.h), and a rule that runs long can ask before or after its
// work on the loop.
#include <optional>
#include <string>
#include <utility>

#include "platform/msgbox/msgbox.h"

namespace tsst {

class OperatorNotices {
 public:
  virtual ~OperatorNotices() = default;

  // Shows the request as a modal box and answers the button pressed.
  virtual MsgResult Show(const MsgRequest& request) = 0;

  // A text with OK.
  void Tell(const std::string& text, std::optional<std::string> title = std::nullopt,
            MsgIcon icon = MsgIcon::None) {
    Show(MsgRequest{text, MsgButtons::OK, std::move(title), icon});
  }
  // A question with the buttons given; the button pressed.
  MsgResult Ask(const std::string& text, MsgButtons buttons,
                std::optional<std::string> title = std::nullopt, MsgIcon icon = MsgIcon::None) {
    return Show(MsgRequest{text, buttons, std::move(title), icon});
  }
  // A Yes/No question: true for Yes. With defaultNo, Enter answers No.
  bool AskYesNo(const std::string& text, std::optional<std::string> title = std::nullopt,
                MsgIcon icon = MsgIcon::None, bool defaultNo = false) {
    MsgRequest request{text, MsgButtons::YesNo, std::move(title), icon};
    if (defaultNo) request.defaultButton = MsgResult::No;
    return Show(request) == MsgResult::Yes;
  }
};

}  // namespace tsst
