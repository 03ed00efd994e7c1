// libCtxinfo: the user's responsibility and operating-unit ids (decimal text), from the
// host's settings.
#include <string>

#include "host/hostlibs.h"
#include "host/settings.h"

namespace {
const host::HostSettings& Settings() {
  static const host::HostSettings s = [] {
    std::string error;
    return host::LoadHostSettings(error);
  }();
  return s;
}
}  // namespace

extern "C" const char* ctxq_res() {
  return Settings().resp_id.c_str();
}

extern "C" const char* ctxq_org() {
  return Settings().org_id.c_str();
}
