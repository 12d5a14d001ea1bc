#pragma once
// Texts of the drive's report handling that a station's installer may need to change, each in
// one place.
namespace tsst {

// The telephone number of technical support, shown after "Call Tech support at " and on the
// drive-error screen.
inline constexpr char kSupportTelephone[] = "[support telephone not set]";

}  // namespace tsst
