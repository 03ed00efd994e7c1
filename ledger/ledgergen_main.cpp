// ledgergen --size small|demo|large --out FILE [--seed N]
// Writes a demo ledger. Exit codes: 0 written, 1 failed, 2 bad arguments.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "ledger/generator.h"

namespace {

// Returns the bad-arguments exit code so that callers can write return Usage(...); --help shares
// the text but drops the code and exits with 0.
int Usage(const char* why) {
  std::fprintf(stderr, "ledgergen: %s\nusage: ledgergen --size small|demo|large --out FILE [--seed N]\n",
               why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  ledgergen::Options opts;
  bool have_size = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      Usage("writes a demo ledger");
      return 0;
    }
    // Outside the help flags an option takes a value, and this check runs before the name is
    // looked at, so an unknown last word is reported as a missing value.
    if (i + 1 >= argc) return Usage("missing value after an option");
    std::string_view value = argv[++i];
    if (arg == "--size") {
      if (!ledgergen::ParseSize(value, &opts.size)) return Usage("unknown size");
      have_size = true;
    } else if (arg == "--out") {
      opts.out = std::string(value);
    } else if (arg == "--seed") {
      char* end = nullptr;
      std::string v(value);
      unsigned long long seed = std::strtoull(v.c_str(), &end, 10);
      // strtoull would take a minus sign and wrap the value round, so a leading '-' is refused;
      // *end must be the terminator, which turns 12x away.
      if (v.empty() || *end != '\0' || v[0] == '-') return Usage("the seed is not a number");
      opts.seed = seed;
    } else {
      return Usage("unknown option");
    }
  }
  if (!have_size) return Usage("--size is required");
  if (opts.out.empty()) return Usage("--out is required");
  try {
    // The steady clock does not follow changes of the system time, so the reported duration cannot
    // go negative.
    auto start = std::chrono::steady_clock::now();
    ledgergen::Stats s = ledgergen::Generate(opts);
    double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // int64_t is not long long on every platform; the casts make the arguments match %lld.
    std::printf("%s: %lld accounts, %lld projects, %lld combinations, %lld journal lines, "
                "%lld balance rows, %lld payables lines in %.1f s\n",
                opts.out.c_str(), static_cast<long long>(s.accounts),
                static_cast<long long>(s.projects), static_cast<long long>(s.combinations),
                static_cast<long long>(s.journal_lines), static_cast<long long>(s.balance_rows),
                static_cast<long long>(s.ap_lines), secs);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ledgergen: %s\n", e.what());
    return 1;
  }
  return 0;
}
