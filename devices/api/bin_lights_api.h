#pragma once
// The bin-light arrays (frmTalArray) as start-up and the home screen reach them.
#include "config/api/subsystem_api.h"
#include "platform/db/database.h"

namespace tsst {

class BinLightsApi : public SubsystemApi {
 public:
  // Opens bin-light array 1 or 2; True when its port is open.
  virtual bool TalArrayInitialize(int array) = 0;
  // The bin-light array options screen.
  virtual void TalArrayDisplay() = 0;

  // The pusher run's bins: a part's bin number from its row of the parts recordset (0 when
  // none), and lighting a bin.
  virtual long GetPartBinNumber(db::Recordset& parts, long autoIdNum) = 0;
  virtual void QueueBinNumber(long bin) = 0;
};

// Without the bin-light link: no array opens.
class BinLightsStandIn : public BinLightsApi {
 public:
  bool TalArrayInitialize(int) override { return false; }
  void TalArrayDisplay() override {}
  long GetPartBinNumber(db::Recordset&, long) override { return 0; }
  void QueueBinNumber(long) override {}
};

}  // namespace tsst
