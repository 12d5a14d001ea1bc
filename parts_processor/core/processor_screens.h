#pragma once
// What the processor's screens share in their looks: the font, the light green of their buttons
// and the light red of their exit buttons (&H00BBGGRR&).
#include <cstdint>

namespace tsst::parts_processor {

inline constexpr const char* kProcessorFont = "Microsoft Sans Serif";
inline constexpr uint32_t kButtonColour = 0x80FF80;
inline constexpr uint32_t kExitButtonColour = 0x8080FF;

}  // namespace tsst::parts_processor
