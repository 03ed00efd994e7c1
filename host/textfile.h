#pragma once
// Reading the host's small text files (settings, steps) with a size limit, so that a
// wrong path (a disk image, /dev/zero) is refused at once instead of read into memory.
#include <cstddef>
#include <string>

namespace host {

struct TextFile {
  bool opened = false;  // false: the file is not there or cannot be opened
  std::string text;     // the whole file when `error` is empty
  std::string error;    // "" when read, else a message naming the file
};

// Reads the file at `path` when it holds at most `limit` bytes; `what` names it in the
// messages ("settings file").
TextFile ReadTextFile(const std::string& path, std::size_t limit, const char* what);

}  // namespace host
