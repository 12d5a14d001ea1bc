#pragma once
// What both ends of the ink-jet printer's line speak: frames of ESC, one command character, the
// payload and EOT, at 115200 baud, even parity, 7 data bits, 1 stop bit; a reply is every
// character up to the EOT.
#include <cstddef>

namespace tsst::inkjet {

inline constexpr char kEsc = 0x1B;
inline constexpr char kEot = 0x04;
inline constexpr const char* kPortSettings = "115200,E,7,1";
// The cartridge check; the third character of its reply carries the cartridge state (bit 8 of
// its code minus 48 set: not valid).
inline constexpr char kCheckCartridge = '#';
// The most characters of a label line the printer takes.
inline constexpr size_t kMostLineChars = 48;
// The image and direction frame, which is also the probe and the cancel of a print.
inline constexpr char kImageDirection = '8';

}  // namespace tsst::inkjet
