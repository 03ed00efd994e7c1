/*
 * Picks the Qt fonts for template fonts and measures text with them for the report layout.
 * MakeFont is shared by measuring and painting, so both see the same family and style, and each
 * caller adds its own size. Once InstallQtTextMeasurer has registered the measurer, widths and
 * line heights come from metrics cached per font.
 */
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <QFontDatabase>
#include <QStringList>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QString>

#include "platform/render/internal.h"
#include "platform/render/paint.h"
#include "platform/report/measure.h"

namespace render {
namespace detail {

QString MapFamily(const std::string& family) {
  if (family == "宋体") return QStringLiteral("AR PL UMing CN");
  if (family == "黑体") return QStringLiteral("WenQuanYi Micro Hei");
  if (family.empty()) return QStringLiteral("AR PL UMing CN");
  return QString::fromStdString(family);
}

QFont MakeFont(const report::Font& font) {
  QFont f(MapFamily(font.family));
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  f.setHintingPreference(QFont::PreferNoHinting);
  // Painting adds up single character advances to get a line's width, which holds only without
  // kerning.
  f.setKerning(false);
  return f;
}

}  // namespace detail

std::string MissingFonts() {
  EnsureGuiApplication();
  std::string missing;
  const QStringList families = QFontDatabase::families();
  for (const char* name : {"AR PL UMing CN", "WenQuanYi Micro Hei"}) {
    QString fam = QString::fromUtf8(name);
    QFont f(fam);
    // Qt silently substitutes a missing family, so the font must also resolve to the name asked
    // for.
    bool ok = families.contains(fam) && QFontInfo(f).family() == fam;
    if (!ok) {
      if (!missing.empty()) missing += ", ";
      missing += name;
    }
  }
  return missing;
}

namespace {

// Measures with a large pixel size and scales down: without hinting, advances are
// linear in the size, so the widths hold for every device the pages are painted on.
constexpr double kMeasurePx = 120.0;
constexpr double kMmPerPx96 = 25.4 / 96.0;

// Results are in millimetres: for a 16 px font, an advance of 240 measured at 120 px scales by
// 16/120 to 32 px, or 8.47 mm at 96 dpi.
class QtTextMeasurer : public report::TextMeasurer {
 public:
  double TextWidthMm(const std::string& line, const report::Font& font) const override {
    std::lock_guard<std::mutex> lock(mu_);
    const Entry& e = Get(font);
    double w = e.metrics->horizontalAdvance(QString::fromStdString(line));
    return w * e.scale * kMmPerPx96;
  }
  double LineHeightMm(const report::Font& font) const override {
    std::lock_guard<std::mutex> lock(mu_);
    const Entry& e = Get(font);
    return e.metrics->lineSpacing() * e.scale * kMmPerPx96;
  }

 private:
  struct Entry {
    std::unique_ptr<QFontMetricsF> metrics;
    double scale = 1;  // template pixels per measured pixel
  };
  using Key = std::tuple<std::string, double, bool, bool, bool>;

  // Call with mu_ held. The reference stays valid because map nodes do not move and nothing is
  // erased. Colour is left out of the key since it does not affect widths.
  const Entry& Get(const report::Font& font) const {
    Key key{font.family, font.height_px, font.bold, font.italic, font.underline};
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    QFont f = detail::MakeFont(font);
    f.setPixelSize(static_cast<int>(kMeasurePx));
    Entry e;
    e.metrics = std::make_unique<QFontMetricsF>(f);
    e.scale = font.height_px / kMeasurePx;
    return cache_.emplace(key, std::move(e)).first->second;
  }

  mutable std::mutex mu_;
  mutable std::map<Key, Entry> cache_;
};

}  // namespace

void InstallQtTextMeasurer() {
  // Comes first because font metrics need a QGuiApplication.
  EnsureGuiApplication();
  report::SetTextMeasurer(std::make_shared<QtTextMeasurer>());
}

}  // namespace render
