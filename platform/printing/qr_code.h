#pragma once
// QR codes made in memory with libqrencode: the code of a text as a BMP file's bytes, black
// modules on white with the standard quiet zone of four modules, at 96 dpi.
#include <optional>
#include <string>

namespace tsst::printing {

constexpr int kQrQuietModules = 4;

// pixelsPerModule: 1 or more; quality: the error-correction level, 0 low, 1 medium, 2 quartile,
// 3 high. Nothing when the encoder refuses (a text too long for a QR code, a size or level out
// of range).
std::optional<std::string> QrCodeBitmap(const std::string& text, int pixelsPerModule, int quality);

}  // namespace tsst::printing
