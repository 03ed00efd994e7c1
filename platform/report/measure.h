#pragma once
// Text measurement for auto-width memos and word wrapping. The report engine does not
// know how fonts are drawn; render/ installs a measurer backed by the real fonts.
#include <memory>
#include <string>
#include "platform/report/prepared.h"
#include "platform/runtime/api.h"

namespace report {

class NRV_API TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Width of one line of text (no line breaks) in millimetres.
  virtual double TextWidthMm(const std::string& line, const Font& font) const = 0;
  // Height of one line of text in millimetres (ascent + descent + leading).
  virtual double LineHeightMm(const Font& font) const = 0;
};

// The measurer the engine uses. Until one is installed, a fixed-pitch approximation
// serves (a CJK character one em wide, other characters half an em).
NRV_API const TextMeasurer& GetTextMeasurer();
NRV_API void SetTextMeasurer(std::shared_ptr<const TextMeasurer> m);

}  // namespace report
