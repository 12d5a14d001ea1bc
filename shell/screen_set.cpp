/*
 * Keeps the screens by name through QPointer, so a screen destroyed elsewhere reads as null: find
 * returns nullptr, at throws and names skips it.
 */
#include "shell/screen_set.h"

#include <stdexcept>

namespace tsst {

void ScreenSet::install(ui::Screen* screen) {
  const std::string name = screen->name().toStdString();
  auto it = byName_.find(name);
  // Installing the same screen twice must not delete it, hence the comparison.
  if (it != byName_.end() && it->second && it->second != screen) delete it->second.data();
  byName_[name] = screen;
}

ui::Screen* ScreenSet::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.data();
}

ui::Screen& ScreenSet::at(const std::string& name) const {
  ui::Screen* s = find(name);
  if (!s) throw std::out_of_range("no screen " + name);
  return *s;
}

std::vector<std::string> ScreenSet::names() const {
  std::vector<std::string> out;
  for (auto& [n, s] : byName_)
    if (s) out.push_back(n);
  return out;
}

}  // namespace tsst
