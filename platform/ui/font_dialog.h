#pragma once
// The font dialog through one interface, so that tests answer it by script: the operator picks
// a family among the installed fonts and the families the caller adds, and a size.
#include <deque>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace tsst::ui {

struct FontRequest {
  std::string name;     // the family shown chosen at first
  double size = 0;      // the size shown at first (points)
  std::vector<std::string> extraFamilies;  // offered beside the installed fonts
};

struct FontChoice {
  std::string name;
  double size = 0;
};

class FontDialogs {
 public:
  virtual ~FontDialogs() = default;
  // The chosen font, or nothing when the operator cancelled.
  virtual std::optional<FontChoice> choose(QWidget* parent, const FontRequest& request) = 0;
};

// Shows the modal font dialog in force.
std::optional<FontChoice> ChooseFont(QWidget* parent, const FontRequest& request);

// Installs the dialogs in force (nullptr: the real dialog). The caller keeps ownership.
void setFontDialogs(FontDialogs* dialogs);

// Test dialogs: every request is recorded; answers come from a queue (nullopt: cancelled), and
// when it is empty the dialog is cancelled.
class ScriptedFontDialogs : public FontDialogs {
 public:
  ScriptedFontDialogs();
  ~ScriptedFontDialogs() override;
  std::optional<FontChoice> choose(QWidget* parent, const FontRequest& request) override;
  void answer(std::optional<FontChoice> choice) { answers_.push_back(std::move(choice)); }
  const std::vector<FontRequest>& requests() const { return requests_; }

 private:
  std::deque<std::optional<FontChoice>> answers_;
  std::vector<FontRequest> requests_;
  FontDialogs* previous_;
};

}  // namespace tsst::ui
