// A shared library that is not a package (it has an Initialize but not the other two
// entry points): it says so on stderr when anything loads it.
#include <cstdio>

namespace {
__attribute__((constructor)) void SayLoaded() { std::fputs("NOT-A-PACKAGE WAS LOADED\n", stderr); }
}  // namespace

extern "C" __attribute__((visibility("default"))) void Initialize() {}
