// The demo ledger generator: writes a consistent, deterministic ledger of a research
// institution into a new SQLite file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ledgergen {

enum class Size { kSmall, kDemo, kLarge };

// Parses "small", "demo" or "large"; false for anything else.
bool ParseSize(std::string_view text, Size* size);

struct Options {
  Size size = Size::kSmall;
  std::string out;     // the ledger file to write (replaced only when complete)
  uint64_t seed = 1;   // same size and seed give the same ledger
};

struct Stats {
  int64_t accounts = 0;       // values of the account value sets
  int64_t projects = 0;       // detail values of the project value sets
  int64_t combinations = 0;
  int64_t journal_lines = 0;
  int64_t balance_rows = 0;
  int64_t ap_lines = 0;
};

// Writes the ledger to a temporary file beside opts.out and renames it over opts.out
// when complete; on failure the temporary file is removed and an exception thrown.
Stats Generate(const Options& opts);

}  // namespace ledgergen
