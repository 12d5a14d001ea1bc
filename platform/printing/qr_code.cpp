/*
 * Encodes a text with libqrencode and paints the resulting grid of modules into an image, which is
 * saved as a BMP in memory. Size and level are checked before anything is encoded, and a refusal
 * at any step gives an empty result instead of an exception.
 */
#include "platform/printing/qr_code.h"

#include <qrencode.h>

#include <QBuffer>
#include <QImage>
#include <memory>

namespace tsst::printing {

namespace {
// A larger module makes a bitmap no label can hold; refusing it keeps a damaged setting from
// allocating without bound.
constexpr int kMostPixelsPerModule = 64;
constexpr int kDotsPerMetre96Dpi = 3780;
}  // namespace

std::optional<std::string> QrCodeBitmap(const std::string& text, int pixelsPerModule, int quality) {
  if (pixelsPerModule < 1 || pixelsPerModule > kMostPixelsPerModule) return std::nullopt;
  if (quality < QR_ECLEVEL_L || quality > QR_ECLEVEL_H) return std::nullopt;
  // Version 0 lets the library choose the smallest code that fits. The unique_ptr frees the code
  // on every return.
  std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeString8bit(text.c_str(), 0, static_cast<QRecLevel>(quality)), &QRcode_free);
  if (!code) return std::nullopt;

  const int modules = code->width + 2 * kQrQuietModules;
  // At most (177 + 8) x 64 = 11840 pixels, for the largest code at the largest module.
  const int side = modules * pixelsPerModule;
  QImage image(side, side, QImage::Format_RGB32);
  image.fill(Qt::white);
  image.setDotsPerMeterX(kDotsPerMetre96Dpi);
  image.setDotsPerMeterY(kDotsPerMetre96Dpi);
  for (int row = 0; row < code->width; ++row)
    for (int col = 0; col < code->width; ++col) {
      // Only the lowest bit of a byte says whether the module is dark; the others are the
      // library's own flags.
      if (!(code->data[row * code->width + col] & 1)) continue;
      const int x0 = (col + kQrQuietModules) * pixelsPerModule;
      const int y0 = (row + kQrQuietModules) * pixelsPerModule;
      for (int y = y0; y < y0 + pixelsPerModule; ++y)
        for (int x = x0; x < x0 + pixelsPerModule; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
    }

  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "BMP")) return std::nullopt;
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace tsst::printing
