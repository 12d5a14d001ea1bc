#pragma once
// A value with one owner and a change signal. The owner holds the Observable and is the only
// one to set it; everyone else is handed a const reference, reads it and follows changed()
// (connected with a context object, so a follower that goes away is let go).
#include <QObject>
#include <utility>

namespace tsst {

class ObservableBase : public QObject {
  Q_OBJECT
 signals:
  void changed();
};

template <class T>
class Observable : public ObservableBase {
 public:
  explicit Observable(T initial = T{}) : value_(std::move(initial)) {}
  const T& get() const { return value_; }
  // Sets the value; followers hear of it only when it changed.
  void set(T value) {
    if (value == value_) return;
    value_ = std::move(value);
    emit changed();
  }
  // Sets the value and tells the followers whether or not it changed (they set their controls
  // again, whatever changed them meanwhile).
  void publish(T value) {
    value_ = std::move(value);
    emit changed();
  }

 private:
  T value_;
};

}  // namespace tsst
