/*
 * Keeps an unfinished export away from its target. PendingFile's constructor checks the target and
 * reserves a unique file beside it, the caller fills temp_path() and closes it, and Commit()
 * renames it into place. Without a successful Commit() the destructor deletes it.
 */
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/render/internal.h"
#ifdef NRV_RENDER_HAVE_RT
#include "platform/runtime/exceptions.h"
#endif

namespace render::detail {

void Fail(const std::string& message) {
#ifdef NRV_RENDER_HAVE_RT
  throw rt::Exception(message);
#else
  throw std::runtime_error(message);
#endif
}

namespace {
mode_t DefaultFileMode() {
  // The mode an ordinary new file gets (mkstemp creates 0600). The umask is read where
  // the kernel shows it, so other threads never see it changed.
  mode_t mask = 022;
  // If this cannot be read or has no Umask line, 022 stands and the result is 0644.
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    unsigned value = 0;
    while (std::fgets(line, sizeof line, f) != nullptr)
      if (std::sscanf(line, "Umask: %o", &value) == 1) {
        mask = static_cast<mode_t>(value);
        break;
      }
    std::fclose(f);
  }
  return 0666 & ~mask;
}
}  // namespace

PendingFile::PendingFile(const std::string& target) : target_(target) {
  namespace fs = std::filesystem;
  if (target.empty()) Fail("导出失败：未指定文件名");
  fs::path p(target);
  if (p.filename().empty()) Fail("导出失败：文件名无效：" + target);
  fs::path dir = p.parent_path();
  if (dir.empty()) dir = ".";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) Fail("导出失败：文件夹不存在：" + dir.string());
  if (fs::is_directory(p, ec)) Fail("导出失败：目标是一个文件夹：" + target);
  // The same folder means the same file system, which rename() needs to replace the target in one
  // step. "a.pdf" gives ".a.pdf.tmp-" plus six random characters.
  std::string tmpl = (dir / ("." + p.filename().string() + ".tmp-XXXXXX")).string();
  int fd = mkstemp(tmpl.data());
  if (fd < 0) Fail("导出失败：无法在文件夹中创建文件：" + dir.string() + "（" + std::strerror(errno) + "）");
  fchmod(fd, DefaultFileMode());
  close(fd);
  temp_ = tmpl;
}

PendingFile::~PendingFile() {
  if (!committed_ && !temp_.empty()) std::remove(temp_.c_str());
}

void PendingFile::Commit() {
  if (committed_) return;
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
    // Copied first, since building the message may change errno.
    std::string why = std::strerror(errno);
    Fail("导出失败：无法写入文件：" + target_ + "（" + why + "）");
  }
  committed_ = true;
}

}  // namespace render::detail
