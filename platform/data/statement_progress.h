#pragma once
// A statement's run as long work. The embedded ledger steps the progress from SQLite's
// progress callback; an ODBC statement blocks in the driver, so its calls run on a
// statement thread while the thread that asked waits in short slices and steps the
// progress between them (that keeps the window alive, and lets its user cancel).
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/runtime/application.h"

namespace data {

// From construction to destruction, "正在查询…": shown by the frontend once it has lasted
// half a second, with a cancel button.
class StatementProgress {
 public:
  StatementProgress();
  StatementProgress(const StatementProgress&) = delete;
  StatementProgress& operator=(const StatementProgress&) = delete;
  // The statement goes on: false once the user asked to stop it.
  bool Step();
  // Raises rt::EAbort (silent) when the user cancelled.
  static void ThrowIfCancelled();

 private:
  rt::Progress progress_;
};

// A thread that runs one piece of blocking work at a time for the thread that owns it.
// The thread starts with the first piece and ends with this object.
class StatementThread {
 public:
  StatementThread() = default;
  ~StatementThread();
  StatementThread(const StatementThread&) = delete;
  StatementThread& operator=(const StatementThread&) = delete;

  // Runs `work` on the statement thread as a statement's long work (StatementProgress),
  // stepping the progress every few hundredths of a second while it runs. What `work`
  // raises is raised here. When the user cancels, `cancel` is called on this thread (it
  // must be safe while `work` runs, raise nothing, and make `work` end soon); then this
  // waits for `work` to return, drops what it produced or raised, and raises rt::EAbort.
  void Run(const std::function<void()>& work, const std::function<void()>& cancel);

 private:
  void Loop();

  // A piece is posted by numbering it; it is done when the same number is done. Both
  // sides first spin briefly on the numbers (most statements take microseconds, and
  // waking a sleeping thread costs more), then sleep on the condition.
  std::mutex mutex_;
  std::condition_variable posted_cv_;    // a piece of work, or the end
  std::condition_variable finished_cv_;  // the piece has returned
  std::atomic<unsigned> posted_{0};
  std::atomic<unsigned> done_{0};
  const std::function<void()>* work_ = nullptr;
  bool stop_ = false;
  std::exception_ptr error_;
  std::thread thread_;
};

}  // namespace data
