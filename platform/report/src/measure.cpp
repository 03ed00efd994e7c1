#include "platform/report/measure.h"

#include <mutex>

namespace report {

namespace {

// Fixed-pitch approximation: a wide (CJK, full-width) character is one em, any other
// character half an em. The em is the font's character height.
class ApproxMeasurer : public TextMeasurer {
 public:
  double TextWidthMm(const std::string& line, const Font& font) const override {
    const double em = font.height_px * 25.4 / 96.0;
    double w = 0;
    for (size_t i = 0; i < line.size();) {
      unsigned char c = static_cast<unsigned char>(line[i]);
      size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
      w += len >= 3 ? em : em / 2;  // three- and four-byte sequences hold the CJK ranges
      i += len;
    }
    return w;
  }
  double LineHeightMm(const Font& font) const override { return font.height_px * 25.4 / 96.0 * 1.2; }
};

std::mutex g_mu;
std::shared_ptr<const TextMeasurer> g_measurer;

}  // namespace

const TextMeasurer& GetTextMeasurer() {
  static const ApproxMeasurer fallback;
  std::lock_guard<std::mutex> lock(g_mu);
  return g_measurer ? *g_measurer : fallback;
}

void SetTextMeasurer(std::shared_ptr<const TextMeasurer> m) {
  std::lock_guard<std::mutex> lock(g_mu);
  g_measurer = std::move(m);
}

}  // namespace report
