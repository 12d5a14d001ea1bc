#pragma once
// The root hands a screen of the table to another as one of these: the screen is found by name
// when the call is made, so it is the one the table holds then (made after the caller, or a
// test's in its place). The screen must be there.
#include <functional>

#include "platform/ui/screen.h"
#include "shell/station.h"

namespace tsst {

// The screen of that name as its own type.
template <class T>
std::function<T&()> screenRef(Station& s, const char* name) {
  return [&s, name]() -> T& { return *s.screens().get<T>(name); };
}

// Shows, hides or displays the screen of that name.
inline std::function<void()> showScreen(Station& s, const char* name) {
  return [ref = screenRef<ui::Screen>(s, name)] { ref().Show(); };
}
inline std::function<void()> hideScreen(Station& s, const char* name) {
  return [ref = screenRef<ui::Screen>(s, name)] { ref().Hide(); };
}
inline std::function<void()> displayScreen(Station& s, const char* name) {
  return [ref = screenRef<ui::Screen>(s, name)] { ref().Display(); };
}

}  // namespace tsst
