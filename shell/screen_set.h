#pragma once
// Every screen of the station, by name. The station creates them all when it is built (each
// one not yet loaded); a subsystem that builds a real screen installs it in place of the
// placeholder of the same name before the station starts.
#include <QPointer>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/screen.h"

namespace tsst {

class ScreenSet {
 public:
  // Adds a screen, replacing (and destroying) one already held under its name.
  void install(ui::Screen* screen);
  ui::Screen* find(const std::string& name) const;
  // The screen by name; throws std::out_of_range when there is none.
  ui::Screen& at(const std::string& name) const;
  template <class T>
  T* get(const std::string& name) const {
    return dynamic_cast<T*>(find(name));
  }
  std::vector<std::string> names() const;

 private:
  std::map<std::string, QPointer<ui::Screen>> byName_;
};

}  // namespace tsst
