#pragma once
// The station's application object. Every event enters the program through notify():
// - an error that a handler lets escape (a slot of a button, a timer's tick, a port's event) is
//   caught there and handed to the unhandled-error handler, so no error ends the program from
//   inside the event loop. The station's handler logs it and shows it in the red box, as the
//   program's own error handler would; without one it is written to the standard error;
// - the second press of a double press on a touch screen is dropped when the first one changed
//   the screen under the finger: it would press whatever appeared there;
// - a close request from outside the program (a window manager's close box or key) to a window
//   whose design gives it no close box is refused, a window that must be answered is shown again
//   when a window manager minimised it, and a window about to show is given its owner and title
//   bar (platform/ui/window_manager.h);
// - a window's icon name, which a task list shows, is its title.
#include <QApplication>
#include <QPointer>
#include <functional>
#include <string>


namespace tsst::ui {

struct UnhandledError {
  int number = 0;
  std::string source;
  std::string description;
};

// The handler in force (empty: the standard error). The last call wins.
void setUnhandledErrorHandler(std::function<void(const UnhandledError&)> handler);
// Hands an error to the handler in force (what notify does with one it caught).
void reportUnhandledError(const UnhandledError& error);

class Screen;

class Application : public QApplication {
 public:
  // Screens draw with the family the set-up installs whatever else the machine holds
  // (platform/ui/fonts.h): the default font too.
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  // Whether a mouse event goes on to its receiver.
  bool deliverPress(QObject* receiver, QEvent* event);
  QPointer<Screen> pressedOn_;
  bool dropRelease_ = false;
};

// The screen a widget belongs to (itself, or the nearest screen above it); nullptr for none.
Screen* ScreenOf(QObject* object);

}  // namespace tsst::ui
