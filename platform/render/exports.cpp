/*
 * Turns prepared reports into PDF, PNG and plain-text files. Each writer fills a temporary held by
 * a PendingFile and commits it last, so an exception on the way leaves the target as it was.
 * ExportPdf feeds its pages to a PdfStream, which opens its device on the first page and must be
 * finished to produce a file. ExportPng paints each page into an image of its own, while
 * ExportText writes the string that DumpText builds.
 */
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include "platform/render/export.h"
#include "platform/render/internal.h"
#include "platform/render/paint.h"
#include "platform/runtime/application.h"

namespace render {

namespace {

// Looks for the PDF end marker in the last 64 bytes, as a file cut short lacks it. A file that
// cannot be opened or has under 8 bytes counts as incomplete.
bool EndsWithEof(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly) || f.size() < 8) return false;
  f.seek(std::max<qint64>(0, f.size() - 64));
  return f.readAll().contains("%%EOF");
}

// Two decimals keep the dump stable; NaN and infinity print as 0.00.
void AppendFixed(std::string& out, double v) {
  char buf[32];
  if (!std::isfinite(v)) v = 0;
  if (std::abs(v) < 0.005) v = 0;  // no "-0.00"
  std::snprintf(buf, sizeof buf, "%.2f", v);
  out += buf;
}

// Escapes line breaks and control bytes so that an object stays on one line: byte 0x01 becomes
// \x01. Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable.
void AppendQuoted(std::string& out, std::string_view s) {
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

// Member order matters: destruction runs backwards, so the page painter and QPainter go before the
// writer they use, and the writer closes its file before `out` removes the temporary.
struct PdfStream::Impl {
  explicit Impl(const std::string& path) : path(path), out(path) {}
  std::string path;
  detail::PendingFile out;
  std::string title;
  // Created with the first page, which gives the first layout.
  std::optional<QPdfWriter> writer;
  QPainter painter;
  std::optional<detail::PagePainter> pages;
  bool finished = false;
};

PdfStream::PdfStream(const std::string& path, const std::string& title) : impl_(std::make_unique<Impl>(path)) {
  EnsureGuiApplication();
  impl_->title = title;
}

PdfStream::~PdfStream() {
  if (impl_ && impl_->painter.isActive()) impl_->painter.end();
}

// Zero before the first Add, and again after Finish, which drops the page painter.
int PdfStream::pages() const { return impl_->pages ? impl_->pages->painted() : 0; }

void PdfStream::Add(const report::PreparedPage& page) {
  Impl& d = *impl_;
  if (d.finished) detail::Fail("导出失败：文件已完成：" + d.path);
  if (!d.writer) {
    // Checked before the writer exists, so an invalid first page throws without opening a device.
    QPageLayout layout = detail::LayoutFor(page);
    d.writer.emplace(QString::fromStdString(d.out.temp_path()));
    d.writer->setTitle(QString::fromStdString(d.title));
    d.writer->setCreator(QStringLiteral("Norvale Reports"));
    // 1,200 dpi: finer resolutions land font sizes on whole device pixels but cost
    // half as much time again in Qt's font engine; the painter allows for the rounding.
    d.writer->setResolution(1200);
    detail::ApplyLayout(*d.writer, layout);
    // Resolution and layout must be set by now: begin() starts the first page, and PagePainter
    // sets the layout only from the second page on.
    if (!d.painter.begin(&*d.writer)) detail::Fail("导出失败：无法写入文件：" + d.path);
    d.pages.emplace(d.painter, *d.writer);
  }
  d.pages->Paint(page);
}

void PdfStream::Finish() {
  Impl& d = *impl_;
  if (d.finished) return;
  if (!d.writer) Add(report::PreparedPage{});  // a PDF needs a page
  // Ending the painter completes the document, so it must come while the writer is still alive.
  if (!d.painter.end()) detail::Fail("导出失败：无法写入文件：" + d.path);
  d.pages.reset();
  d.writer.reset();  // closes the file
  // Needs the closed file, and must precede Commit so that an incomplete one never replaces the
  // target.
  if (!EndsWithEof(d.out.temp_path())) detail::Fail("导出失败：文件写入不完整：" + d.path);
  d.out.Commit();
  d.finished = true;
}

void ExportPdf(const report::PreparedReport& rep, const std::string& path) {
  rt::Progress progress("正在导出 PDF 文件…");
  PdfStream pdf(path, rep.title);
  const int count = static_cast<int>(rep.pages.size());
  for (int i = 0; i < count; ++i) {
    pdf.Add(rep.pages[static_cast<size_t>(i)]);
    rt::ProgressStep(i + 1, count);  // a cancel ends here; the stream leaves no file
  }
  pdf.Finish();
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
    // Rounds up so the page edge is not cut: 210 mm at 96 dpi is 793.7, giving 794 pixels. The
    // small subtraction stops floating-point noise on a whole number from adding a pixel.
    double w = std::ceil(page.width_mm * px_per_mm - 1e-6), h = std::ceil(page.height_mm * px_per_mm - 1e-6);
    // Compared as doubles, before the casts to int; at 4 bytes a pixel the limit is about 1.6 GB.
    if (w * h > 400e6) detail::Fail("导出失败：图像过大：" + name);
    QImage img(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
    if (img.isNull()) detail::Fail("导出失败：内存不足：" + name);
    // PNG stores its resolution per metre: 96 dpi becomes 3780.
    int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    {
      // The scope ends the painter before the image is saved.
      QPainter painter(&img);
      PaintPage(painter, page, px_per_mm);
    }
    if (!img.save(QString::fromStdString(file->temp_path()), "PNG"))
      detail::Fail("导出失败：无法写入文件：" + name);
    files.push_back(std::move(file));
    names.push_back(std::move(name));
  }
  // Renaming waits until every page is written, so a failure on a later page leaves all the
  // targets untouched.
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
      bool memo = o.kind() == report::PreparedObject::Kind::Memo;
      out += pn + (memo ? " memo " : " line ") + NameOr(o.band_name()) + "/" + NameOr(o.memo_name());
      out += " x=";
      AppendFixed(out, o.x());
      out += " y=";
      AppendFixed(out, o.y());
      out += " w=";
      AppendFixed(out, o.w());
      out += " h=";
      AppendFixed(out, o.h());
      if (memo) {
        out += " ";
        AppendQuoted(out, o.text());
        if (o.number()) {
          char buf[64];
          // Shortest form that reads back as the same value, not rounded to two decimals like the
          // positions.
          auto r = std::to_chars(buf, buf + sizeof buf, *o.number());
          out += " number=" + std::string(buf, r.ptr);
        }
      }
      out += "\n";
    }
  }
  for (const report::OutlineItem& item : rep.outline) {
    // Outline pages count from 0; adding 1 matches the page numbers printed above.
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
    // Closing flushes the buffer, so the check below also catches a write that fails only then.
    f.close();
    if (!f) detail::Fail("导出失败：无法写入文件：" + path);
  }
  out.Commit();
}

}  // namespace render
