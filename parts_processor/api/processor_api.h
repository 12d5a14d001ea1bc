#pragma once
// The parts-list processor as the cut-list run reaches it.
#include <string>

#include "config/api/subsystem_api.h"

namespace tsst {

class ProcessorApi : public SubsystemApi {
 public:
  // The processor's extension of outside parts lists, without the dot; may be empty.
  virtual std::string FileExtensionSetting() = 0;
};

// Without the processor: no extension of its own.
class ProcessorStandIn : public ProcessorApi {
 public:
  std::string FileExtensionSetting() override { return {}; }
};

}  // namespace tsst
