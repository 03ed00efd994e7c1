/*
 * Defines render functions with no Qt or libxlsxwriter calls: the file exports throw
 * std::runtime_error, the others return at once with no effect. Link it instead of xlsx.cpp, since
 * both define ExportXlsx.
 */
#include <stdexcept>
#include "platform/render/export.h"
#include "platform/render/paint.h"

namespace render {
void ExportPdf(const report::PreparedReport&, const std::string&) { throw std::runtime_error("ExportPdf: not implemented"); }
void ExportXlsx(const report::PreparedReport&, const std::string&) { throw std::runtime_error("ExportXlsx: not implemented"); }
std::vector<std::string> ExportPng(const report::PreparedReport&, const std::string&, int) { throw std::runtime_error("ExportPng: not implemented"); }
void ExportText(const report::PreparedReport&, const std::string&) { throw std::runtime_error("ExportText: not implemented"); }
std::string DumpText(const report::PreparedReport&) { return {}; }
// Unused reference parameters need only paint.h's forward declarations of QPainter and QPrinter,
// not their Qt headers.
void PaintPage(QPainter&, const report::PreparedPage&, double) {}
void PrintReport(const report::PreparedReport&, QPrinter&) {}
// Leaves report's current text measurer in place.
void InstallQtTextMeasurer() {}
void EnsureGuiApplication() {}
}  // namespace render
