#include "platform/qt/gui_host.h"

#include <cstdlib>

namespace qtui {

Outcome RunInteractive(int&, char**, const DialogFactory&) { return Outcome::Failed; }
Outcome RunInteractive(int&, char**, forms::Form&) { return Outcome::Failed; }

bool DisplayAvailable() {
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  if (qpa && *qpa) return true;
  const char* d = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (d && *d) || (w && *w);
}

}  // namespace qtui
