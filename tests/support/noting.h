#pragma once
// What the recording fakes share: each notes its calls as texts into a recorder a test sets.
#include <functional>
#include <string>

namespace tsst::test {

using Recorder = std::function<void(const std::string& call)>;

class Noting {
 public:
  void setRecorder(Recorder r) { recorder_ = std::move(r); }

 protected:
  void note(const std::string& call) const {
    if (recorder_) recorder_(call);
  }
  static std::string tf(bool b) { return b ? "True" : "False"; }

 private:
  Recorder recorder_;
};

}  // namespace tsst::test
