#pragma once
// The defect-marking button board as the defect input resets it ("R"). Its link implements it;
// until it is built nothing is sent.
namespace tsst {

class DefectBoard {
 public:
  virtual ~DefectBoard() = default;
  virtual void ResetBoard() {}
};

}  // namespace tsst
