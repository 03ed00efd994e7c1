#pragma once
// Small prepared reports and helpers shared by the Qt tests.
#include <cstdint>
#include <string>

#include "platform/report/prepared.h"

namespace qttest {

// A report of `pages` A4 pages, each with a title, a framed row of three cells (one a
// number), a line, and an outline entry per page ("第N页" at level 0, a child at level 1).
report::PreparedReport SampleReport(int pages);

// `bytes` (a whole report file) with its trailing CRC-32 recomputed.
std::string Resealed(std::string bytes);

}  // namespace qttest
