#pragma once
// Base of the interfaces through which one part of the station calls another. Each subsystem
// offers the members the rest of the station uses of it as one interface in its folder's api/
// (pusher/api/auto_pusher_api.h and the like). Until the subsystem is built, the interface's own
// default members stand in for it: they do nothing (or answer "not available") and note the call.
// Production attaches no recorder, so a stand-in records nothing; a test attaches one and reads
// the calls ("AutoPusher.MarkBarUnsaved"). Building the subsystem means deriving from the
// interface and overriding the members.
#include <functional>
#include <string>
#include <utility>

namespace tsst {

class SubsystemApi {
 public:
  virtual ~SubsystemApi() = default;
  using Recorder = std::function<void(const std::string& call)>;
  void setRecorder(Recorder r) { recorder_ = std::move(r); }

 protected:
  // A stand-in member was called.
  void note(const std::string& call) const {
    if (recorder_) recorder_(call);
  }

 private:
  Recorder recorder_;
};

}  // namespace tsst
