#pragma once
// Base of the interfaces through which one part of the station calls another, and the slot that
// carries each of them.
//
// Each subsystem offers the members the rest of the station uses of it as one pure interface in
// its folder's api/ (pusher/api/auto_pusher_api.h and the like), with a named stand-in beside it
// that does nothing (or answers "not available") until the subsystem is built. Every member is
// pure, so a subsystem that derives from the interface must say what each member does; one built
// over several steps derives from its stand-in and overrides what it has built so far.
//
// Callers never hold an implementation: they hold the interface's Slot, which the composition
// root points at the stand-in and later at the built subsystem. Whatever the order in which
// screens and subsystems are made, every call reaches the implementation wired last.
namespace tsst {

class SubsystemApi {
 public:
  virtual ~SubsystemApi() = default;
};

template <class Api>
class Slot {
 public:
  explicit Slot(Api& standIn) : impl_(&standIn) {}
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;

  // Points the slot at the implementation every caller reaches from now on.
  void wire(Api& impl) {
    impl_ = &impl;
    wired_ = true;
  }
  // Something was wired: the slot no longer holds the stand-in it was made with.
  bool wired() const { return wired_; }

  Api* operator->() const { return impl_; }
  Api& operator*() const { return *impl_; }
  Api& get() const { return *impl_; }

 private:
  Api* impl_;
  bool wired_ = false;
};

}  // namespace tsst
