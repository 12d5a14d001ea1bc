#pragma once
// One part of a bar's part list (the batch screen's and the auto pusher's boards): its length
// (display units) and its four label texts.
#include <string>

namespace tsst {

struct BarPart {
  double Length = 0;
  std::string Label1, Label2, Label3, Label4;
  int Index = 0;  // the caller's cut number
};

}  // namespace tsst
