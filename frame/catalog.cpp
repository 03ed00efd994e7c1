/*
 * Maps package names to their query-list functions, storing no null and looking up without
 * inserting.
 */
#include "frame/catalog.h"

#include <map>

namespace frame {
namespace {
// Built on first use, so a call made during static initialization finds it ready.
std::map<std::string, QueryListProc>& Catalog() {
  static std::map<std::string, QueryListProc> catalog;
  return catalog;
}
}  // namespace

void SetPackageQueries(const std::string& package, QueryListProc list) {
  if (list)
    Catalog()[package] = list;
  else
    Catalog().erase(package);
}

QueryListProc FindPackageQueries(const std::string& package) {
  auto it = Catalog().find(package);
  return it == Catalog().end() ? nullptr : it->second;
}

}  // namespace frame
