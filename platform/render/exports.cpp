#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include "platform/render/export.h"
#include "platform/render/internal.h"
#include "platform/render/paint.h"

namespace render {

namespace {

// A report with no pages still exports as one blank A4 page (a PDF needs a page).
const std::vector<report::PreparedPage>& PagesOrBlank(const report::PreparedReport& rep) {
  static const std::vector<report::PreparedPage> blank(1);
  return rep.pages.empty() ? blank : rep.pages;
}

bool EndsWithEof(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly) || f.size() < 8) return false;
  f.seek(std::max<qint64>(0, f.size() - 64));
  return f.readAll().contains("%%EOF");
}

void AppendFixed(std::string& out, double v) {
  char buf[32];
  if (!std::isfinite(v)) v = 0;
  if (std::abs(v) < 0.005) v = 0;  // no "-0.00"
  std::snprintf(buf, sizeof buf, "%.2f", v);
  out += buf;
}

void AppendQuoted(std::string& out, const std::string& s) {
  out += '"';
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02X", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

std::string NameOr(const std::string& s) { return s.empty() ? "-" : s; }

}  // namespace

void ExportPdf(const report::PreparedReport& rep, const std::string& path) {
  EnsureGuiApplication();
  const auto& pages = PagesOrBlank(rep);
  detail::PendingFile out(path);
  {
    detail::FastPdfCompression fast;
    QPdfWriter writer(QString::fromStdString(out.temp_path()));
    writer.setTitle(QString::fromStdString(rep.title));
    writer.setCreator(QStringLiteral("Norvale Reports"));
    // 1,200 dpi: finer resolutions land font sizes on whole device pixels but cost
    // half as much time again in Qt's font engine; the painter allows for the rounding.
    writer.setResolution(1200);
    detail::ApplyLayout(writer, detail::LayoutFor(pages.front()));
    QPainter painter;
    if (!painter.begin(&writer)) detail::Fail("导出失败：无法写入文件：" + path);
    try {
      detail::PaintPages(painter, writer, pages, 0, static_cast<int>(pages.size()) - 1);
    } catch (...) {
      painter.end();
      throw;
    }
    if (!painter.end()) detail::Fail("导出失败：无法写入文件：" + path);
  }
  if (!EndsWithEof(out.temp_path())) detail::Fail("导出失败：文件写入不完整：" + path);
  out.Commit();
}

std::vector<std::string> ExportPng(const report::PreparedReport& rep,
                                   const std::string& path_prefix, int dpi) {
  if (dpi < 10 || dpi > 2400) detail::Fail("导出失败：分辨率无效：" + std::to_string(dpi));
  EnsureGuiApplication();
  std::vector<std::unique_ptr<detail::PendingFile>> files;
  std::vector<std::string> names;
  const double px_per_mm = dpi / 25.4;
  for (size_t i = 0; i < rep.pages.size(); ++i) {
    const report::PreparedPage& page = rep.pages[i];
    detail::LayoutFor(page);  // checks the size
    std::string name = path_prefix + "-p" + std::to_string(i + 1) + ".png";
    auto file = std::make_unique<detail::PendingFile>(name);
    double w = std::ceil(page.width_mm * px_per_mm - 1e-6), h = std::ceil(page.height_mm * px_per_mm - 1e-6);
    if (w * h > 400e6) detail::Fail("导出失败：图像过大：" + name);
    QImage img(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
    if (img.isNull()) detail::Fail("导出失败：内存不足：" + name);
    int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    {
      QPainter painter(&img);
      PaintPage(painter, page, px_per_mm);
    }
    if (!img.save(QString::fromStdString(file->temp_path()), "PNG"))
      detail::Fail("导出失败：无法写入文件：" + name);
    files.push_back(std::move(file));
    names.push_back(std::move(name));
  }
  for (auto& f : files) f->Commit();
  return names;
}

std::string DumpText(const report::PreparedReport& rep) {
  std::string out;
  out += "report ";
  AppendQuoted(out, rep.title);
  out += " pages=" + std::to_string(rep.pages.size()) + "\n";
  for (size_t i = 0; i < rep.pages.size(); ++i) {
    const report::PreparedPage& page = rep.pages[i];
    const std::string pn = "p" + std::to_string(i + 1);
    out += "page " + std::to_string(i + 1) + " ";
    AppendFixed(out, page.width_mm);
    out += "x";
    AppendFixed(out, page.height_mm);
    out += page.landscape ? " landscape" : " portrait";
    out += " objects=" + std::to_string(page.objects.size()) + "\n";
    for (const report::PreparedObject& o : page.objects) {
      bool memo = o.kind == report::PreparedObject::Kind::Memo;
      out += pn + (memo ? " memo " : " line ") + NameOr(o.band_name) + "/" + NameOr(o.memo_name);
      out += " x=";
      AppendFixed(out, o.x);
      out += " y=";
      AppendFixed(out, o.y);
      out += " w=";
      AppendFixed(out, o.w);
      out += " h=";
      AppendFixed(out, o.h);
      if (memo) {
        out += " ";
        AppendQuoted(out, o.text);
        if (o.number) {
          char buf[64];
          auto r = std::to_chars(buf, buf + sizeof buf, *o.number);
          out += " number=" + std::string(buf, r.ptr);
        }
      }
      out += "\n";
    }
  }
  for (const report::OutlineItem& item : rep.outline) {
    out += "outline level=" + std::to_string(item.level) + " page=" + std::to_string(item.page + 1) + " y=";
    AppendFixed(out, item.y_mm);
    out += " ";
    AppendQuoted(out, item.text);
    out += "\n";
  }
  return out;
}

void ExportText(const report::PreparedReport& rep, const std::string& path) {
  std::string text = DumpText(rep);
  detail::PendingFile out(path);
  {
    std::ofstream f(out.temp_path(), std::ios::binary | std::ios::trunc);
    f.write(text.data(), static_cast<std::streamsize>(text.size()));
    f.close();
    if (!f) detail::Fail("导出失败：无法写入文件：" + path);
  }
  out.Commit();
}

}  // namespace render
