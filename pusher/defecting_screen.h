#pragma once
// What the defect input asks of the defecting screen: its red button before Start Defecting,
// the state of its start button, showing and hiding it. The screen implements it; until it is
// built nothing answers.
namespace tsst {

class DefectingScreen {
 public:
  virtual ~DefectingScreen() = default;
  // The red button before Start Defecting: presses Move To Defect Start or Start Defecting.
  virtual void GotRedButtonPush() {}
  // 0 Move To Defect Start shown disabled, 1 Move To Defect Start offered, 2 Start Defecting.
  virtual void EnableStartDefecting(int) {}
  // Marking of the next board; leaving it.
  virtual void Display() {}
  virtual void Hide() {}
};

}  // namespace tsst
