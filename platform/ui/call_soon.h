#pragma once
// A call made once the events queued now have run (not inside the delivery that asked for it),
// however often it is asked for meanwhile; a call asked for and then called off is not made.
#include <QObject>
#include <functional>

namespace tsst::ui {

class CallSoon {
 public:
  // The call is made on context's thread while context lives.
  CallSoon(QObject* context, std::function<void()> call)
      : context_(context), call_(std::move(call)) {}
  void ask() {
    if (asked_) return;
    asked_ = true;
    QMetaObject::invokeMethod(
        context_,
        [this] {
          if (!asked_) return;
          asked_ = false;
          call_();
        },
        Qt::QueuedConnection);
  }
  void callOff() { asked_ = false; }
  bool asked() const { return asked_; }

 private:
  QObject* context_;
  std::function<void()> call_;
  bool asked_ = false;
};

}  // namespace tsst::ui
