#pragma once
// Painting prepared pages with Qt. One routine serves PDF, images, the printer and
// the preview window.
#include <string>
#include "platform/report/prepared.h"

class QPainter;
class QPrinter;

namespace render {

// Paints one page at the painter's origin; px_per_mm maps millimetres to device units.
// Fonts: 宋体 -> "AR PL UMing CN", 黑体 -> "WenQuanYi Micro Hei"; sizes are pixels at 96 dpi.
void PaintPage(QPainter& painter, const report::PreparedPage& page, double px_per_mm);

// Prints every page on the given printer; each page's paper size (custom sizes too)
// and orientation are set on the printer before it is painted.
void PrintReport(const report::PreparedReport& rep, QPrinter& printer);

// Installs a report::TextMeasurer backed by the real fonts (report::SetTextMeasurer).
// Creates a QGuiApplication (offscreen when there is no display) if none exists.
void InstallQtTextMeasurer();

// The installed fonts the mapping needs that do not resolve, comma-separated; empty when
// all are there.
std::string MissingFonts();

// Makes sure a QGuiApplication exists (offscreen platform when no display is set).
// Safe to call many times; the batch host and tests export without a window.
void EnsureGuiApplication();

}  // namespace render
