#pragma once
// The defect-marking button board as the defect input reaches it: the start-up opens its port,
// TRY AGAIN opens it again after its line went, and Start Defecting resets it ("R"). Its link
// implements it; until one is set nothing is sent and the port stays closed.
namespace tsst {

class DefectBoard {
 public:
  virtual ~DefectBoard() = default;
  virtual void ResetBoard() {}
  virtual bool OpenComm() { return false; }
  virtual bool ReopenComm() { return false; }
};

}  // namespace tsst
