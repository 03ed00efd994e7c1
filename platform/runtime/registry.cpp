/*
 * Keeps a process-wide map from class name to form factory. The map is created on first use, so
 * registration does not depend on initialization order between source files.
 */
#include "platform/runtime/registry.h"

#include <map>

#include "platform/runtime/exceptions.h"

namespace rt {
namespace {

std::map<std::string, FormFactory>& Classes() {
  static std::map<std::string, FormFactory> classes;
  return classes;
}

}  // namespace

void RegisterClass(const std::string& name, FormFactory factory) {
  if (name.empty() || !factory) throw EInvalidOperation("RegisterClass: empty class name or factory");
  // emplace leaves an existing entry untouched, so a refused duplicate does not disturb the first
  // owner's factory or pointers from FindClass.
  auto [it, inserted] = Classes().emplace(name, std::move(factory));
  if (!inserted) throw EInvalidOperation("A class named " + name + " already exists");
}

void UnRegisterClass(const std::string& name) { Classes().erase(name); }

const FormFactory* FindClass(const std::string& name) {
  auto it = Classes().find(name);
  return it == Classes().end() ? nullptr : &it->second;
}

std::vector<std::string> RegisteredClasses() {
  std::vector<std::string> names;
  for (const auto& [name, f] : Classes()) names.push_back(name);
  return names;
}

}  // namespace rt
