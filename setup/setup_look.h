#pragma once
// The look the set-up screens share: option buttons whose round indicator shows on black.
namespace tsst::setup {

inline constexpr char kOptionIndicatorStyle[] =
    " QRadioButton::indicator { width: 16px; height: 16px; border: 2px solid white;"
    " border-radius: 10px; background: black; }"
    " QRadioButton::indicator:checked { background: yellow; }";

}  // namespace tsst::setup
