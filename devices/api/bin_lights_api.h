#pragma once
// The bin-light arrays (frmTalArray) as start-up, the home screen and the pusher run reach
// them.
#include "config/api/subsystem_api.h"
#include "platform/db/database.h"

namespace tsst {

class BinLightsApi : public SubsystemApi {
 public:
  // Opens bin-light array 1 or 2; True when its port is open.
  virtual bool TalArrayInitialize(int array) = 0;
  // The bin-light array options screen.
  virtual void TalArrayDisplay() = 0;
  // The bin number of a part from the parts' bin-number field; 0 when it has none. Leaves the
  // recordset filtered on the part.
  virtual long GetPartBinNumber(db::Recordset& parts, long autoIdNum) = 0;
  // Queues a cut part's bin for its lamp.
  virtual void QueueBinNumber(long bin) = 0;
  // Empties the queue and the log and switches every lamp off.
  virtual void ClearBinAndBinQue() = 0;
};

// Without the bin-light link: no array opens.
class BinLightsStandIn : public BinLightsApi {
 public:
  bool TalArrayInitialize(int) override { return false; }
  void TalArrayDisplay() override {}
  long GetPartBinNumber(db::Recordset&, long) override { return 0; }
  void QueueBinNumber(long) override {}
  void ClearBinAndBinQue() override {}
};

}  // namespace tsst
