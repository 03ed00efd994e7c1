#pragma once
// The two fonts the report templates use: 宋体 for tables and texts, 黑体 for titles and
// heading lines, sized in pixels as the layouts give them.
#include "platform/report/prepared.h"

namespace frame {

inline report::Font Song(double px = 12, bool bold = false) {
  report::Font f;
  f.family = "宋体";
  f.height_px = px;
  f.bold = bold;
  return f;
}

inline report::Font Hei(double px) {
  report::Font f;
  f.family = "黑体";
  f.height_px = px;
  return f;
}

}  // namespace frame
