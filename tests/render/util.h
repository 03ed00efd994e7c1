/*
 * Gives the rendering tests a scratch folder that is deleted with its TempDir object, and a way to
 * run command-line tools and collect their output. Paths from File go through Quote before they
 * are put into a Shell command.
 */
#pragma once
// Test helpers: a temporary folder and running a command-line tool.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace rtest {

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "nrv-render-XXXXXX").string();
    // mkdtemp replaces the X's in place, so tmpl holds the real name only after this call.
    if (mkdtemp(tmpl.data()) == nullptr) std::abort();
    path_ = tmpl;
  }
  ~TempDir() {
    // The error code keeps remove_all from throwing inside a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct RunResult {
  int status = -1;
  std::string out;
};

// Runs a shell command, returning its exit status and standard output.
inline RunResult Shell(const std::string& cmd) {
  RunResult r;
  FILE* f = popen((cmd + " 2>/dev/null").c_str(), "r");
  if (f == nullptr) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) r.out.append(buf, n);
  int st = pclose(f);
  // A command ended by a signal has no exit status and gives -1, as does a failed popen.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

inline std::string Quote(const std::string& s) {
  std::string q = "'";
  // Closes the quotes, adds an escaped quote and reopens them: it's becomes 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

}  // namespace rtest
