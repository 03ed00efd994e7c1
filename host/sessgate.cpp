// libSessgate: the logon text of the database session, from the host's settings.
#include <string>

#include "host/hostlibs.h"
#include "host/settings.h"

extern "C" const char* Sessgrab() {
  // Read once; the text stays valid for the life of the process.
  static const std::string logon = [] {
    std::string error;
    return host::LoadHostSettings(error).logon;
  }();
  return logon.c_str();
}
