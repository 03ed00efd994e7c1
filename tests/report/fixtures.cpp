/*
 * Walks the pages of a prepared report in order and picks objects by memo name. Texts and
 * PageTexts copy strings out of what Objects finds; Objects itself returns pointers into the
 * report, which must outlive them unchanged.
 */
#include "tests/report/fixtures.h"

namespace report_test {

std::vector<const report::PreparedObject*> Objects(const report::PreparedReport& r, std::string_view memo,
                                                   int page) {
  std::vector<const report::PreparedObject*> out;
  for (size_t p = 0; p < r.pages.size(); ++p) {
    if (page >= 0 && static_cast<int>(p) != page) continue;
    for (const auto& o : r.pages[p].objects)
      if (o.memo_name() == memo) out.push_back(&o);
  }
  return out;
}

std::vector<std::string> Texts(const report::PreparedReport& r, std::string_view memo) {
  std::vector<std::string> out;
  for (const auto* o : Objects(r, memo)) out.emplace_back(o->text());
  return out;
}

std::vector<std::string> PageTexts(const report::PreparedReport& r, int page, std::string_view memo) {
  std::vector<std::string> out;
  for (const auto* o : Objects(r, memo, page)) out.emplace_back(o->text());
  return out;
}

std::vector<std::string> BandOrder(const report::PreparedReport& r, int page) {
  std::vector<std::string> out;
  // Only neighbours are compared, so bands A, A, B, A give A, B, A. A page past the end throws
  // from at().
  for (const auto& o : r.pages.at(page).objects)
    if (out.empty() || out.back() != o.band_name()) out.push_back(o.band_name());
  return out;
}

}  // namespace report_test
