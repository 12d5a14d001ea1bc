#pragma once
// Notices for plain tests of links and rules: every request is recorded, and answered from a
// queue; with the queue empty, the request's default button (else OK, or Yes for a question).
#include <deque>
#include <string>
#include <vector>

#include "config/api/operator_notices.h"

namespace tsst::test {

class ScriptedNotices : public OperatorNotices {
 public:
  MsgResult Show(const MsgRequest& request) override {
    shown_.push_back(request);
    if (!answers_.empty()) {
      const MsgResult r = answers_.front();
      answers_.pop_front();
      return r;
    }
    if (request.defaultButton) return *request.defaultButton;
    return request.buttons == MsgButtons::YesNo || request.buttons == MsgButtons::YesNoCancel
               ? MsgResult::Yes
               : MsgResult::OK;
  }
  void answer(MsgResult r) { answers_.push_back(r); }
  const std::vector<MsgRequest>& shown() const { return shown_; }
  std::vector<std::string> texts() const {
    std::vector<std::string> t;
    for (const auto& r : shown_) t.push_back(r.text);
    return t;
  }
  void clear() { shown_.clear(); }

 private:
  std::deque<MsgResult> answers_;
  std::vector<MsgRequest> shown_;
};

}  // namespace tsst::test
