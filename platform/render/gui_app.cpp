#include <cstdlib>
#include <mutex>
#include <QGuiApplication>

#include "platform/render/internal.h"
#include "platform/render/paint.h"

namespace render {

void EnsureGuiApplication() {
  static std::mutex mu;
  std::lock_guard<std::mutex> lock(mu);
  if (QCoreApplication::instance() != nullptr) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
      detail::Fail("render: a QCoreApplication exists, painting needs a QGuiApplication");
    return;
  }
  // Without a display the offscreen platform paints just as well (batch host, tests).
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (std::getenv("QT_QPA_PLATFORM") == nullptr && (display == nullptr || !*display) &&
      (wayland == nullptr || !*wayland))
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Lives until the process ends; the argument storage must outlive it.
  static int argc = 1;
  static char arg0[] = "nrv_render";
  static char* argv[] = {arg0, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

}  // namespace render
