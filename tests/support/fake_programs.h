#pragma once
// A launcher for tests: notes each start, fails as told, and runs programs that end when the
// test says (at once by default), so a wait for an outside program runs on the virtual clock.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/process/process.h"

namespace tsst::test {

class FakePrograms : public proc::Launcher {
 public:
  class Running : public proc::Program {
   public:
    bool finished() const override { return done; }
    int exitCode() const override { return code; }
    void end(int exit = 0) {
      if (done) return;
      done = true;
      code = exit;
      if (onFinished) onFinished(exit);
    }
    bool done = false;
    int code = -1;
  };

  FakePrograms() { proc::setLauncher(this); }
  ~FakePrograms() override { proc::setLauncher(nullptr); }

  std::unique_ptr<proc::Program> start(const std::string& path, const std::string& folder,
                                       proc::StartFailure& failure) override {
    starts.push_back({path, folder});
    failure = fail;
    if (fail != proc::StartFailure::None) return nullptr;
    if (onStart) onStart();
    auto p = std::make_unique<Running>();
    last = p.get();
    if (!endless) p->end(0);
    return p;
  }

  struct Start {
    std::string path, folder;
  };
  std::vector<Start> starts;
  proc::StartFailure fail = proc::StartFailure::None;
  bool endless = false;        // the program runs until the test ends it (last->end())
  std::function<void()> onStart;  // what the program does when it starts
  Running* last = nullptr;
};

}  // namespace tsst::test
