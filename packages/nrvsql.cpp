// nrvsql <Package> [QueryName]
// Prints the final text of a package's queries (all of them, or the one named), as the
// package runs them: the family's .sql text with the ledger blocks and edition values
// expanded. The package is loaded from the program's folder or NRV_PACKAGE_PATH.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "frame/catalog.h"
#include "platform/runtime/package.h"

namespace {

constexpr int kOk = 0;
constexpr int kBadArguments = 2;
constexpr int kUnknownQuery = 3;
constexpr int kLoadFailed = 4;

int Usage() {
  std::fprintf(stderr, "usage: nrvsql <Package> [QueryName]\n");
  return kBadArguments;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) return Usage();
  const std::string name = argv[1];
  const std::string wanted = argc == 3 ? argv[2] : "";
  const std::string file = rt::FindPackageFile(name);
  if (file.empty()) {
    std::fprintf(stderr, "nrvsql: package %s not found\n", name.c_str());
    return kBadArguments;
  }
  try {
    auto package = rt::LoadPackage(file);
    const frame::QueryListProc list = frame::FindPackageQueries(name);
    if (!list) {
      std::fprintf(stderr, "nrvsql: package %s lists no queries\n", name.c_str());
      return kLoadFailed;
    }
    const std::vector<frame::QueryText> queries = list();
    bool found = false;
    for (const frame::QueryText& q : queries) {
      if (!wanted.empty() && q.name != wanted) continue;
      found = true;
      if (wanted.empty()) std::printf("-- ===== %s\n", q.name.c_str());
      std::fputs(q.text.c_str(), stdout);
      if (!q.text.empty() && q.text.back() != '\n') std::fputc('\n', stdout);
    }
    if (!found) {
      std::fprintf(stderr, "nrvsql: %s has no query %s; its queries:", name.c_str(),
                   wanted.c_str());
      for (const frame::QueryText& q : queries) std::fprintf(stderr, " %s", q.name.c_str());
      std::fputc('\n', stderr);
      return kUnknownQuery;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "nrvsql: %s\n", e.what());
    return kLoadFailed;
  }
  return kOk;
}
