#pragma once
// Small helpers for report engine tests: reading prepared pages by memo name.
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/prepared.h"

namespace report_test {

// Texts of every prepared memo with this name, in page order.
std::vector<std::string> Texts(const report::PreparedReport& r, std::string_view memo);
// The same on one page (0-based).
std::vector<std::string> PageTexts(const report::PreparedReport& r, int page, std::string_view memo);
// The prepared objects with this memo name on one page (or on every page when page < 0).
std::vector<const report::PreparedObject*> Objects(const report::PreparedReport& r, std::string_view memo,
                                                   int page = -1);
// Band names of the memos and lines of a page, in print order, with repeats collapsed.
std::vector<std::string> BandOrder(const report::PreparedReport& r, int page);

}  // namespace report_test
