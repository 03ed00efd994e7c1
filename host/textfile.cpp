#include "host/textfile.h"

#include <cstdio>
#include <memory>

namespace host {

TextFile ReadTextFile(const std::string& path, std::size_t limit, const char* what) {
  TextFile file;
  const std::string cannot = std::string("cannot read the ") + what + " " + path;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) {
    file.error = cannot;
    return file;
  }
  file.opened = true;
  // Read at most one byte past the limit: a device or a pipe has no size to ask for.
  char buf[8192];
  while (file.text.size() <= limit) {
    const std::size_t n = std::fread(buf, 1, sizeof buf, f.get());
    if (n == 0) break;
    file.text.append(buf, n);
  }
  if (std::ferror(f.get())) {
    file.error = cannot;
  } else if (file.text.size() > limit) {
    file.error = std::string("the ") + what + " " + path + " is larger than " +
                 std::to_string(limit / 1024) + " KiB: refused";
  }
  if (!file.error.empty()) file.text.clear();
  return file;
}

}  // namespace host
