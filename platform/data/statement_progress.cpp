#include "platform/data/statement_progress.h"

#include <chrono>

#include "platform/runtime/exceptions.h"

namespace data {

namespace {
// How long the waiting thread sleeps between steps of the progress: well under the
// frontend's refresh interval, so the window stays responsive.
constexpr auto kWaitSlice = std::chrono::milliseconds(20);
}  // namespace

StatementProgress::StatementProgress() : progress_("正在查询…") {}

bool StatementProgress::Step() { return rt::App().StepProgress(0, 0); }

void StatementProgress::ThrowIfCancelled() {
  if (rt::App().ProgressCancelled()) throw rt::EAbort();
}

namespace {
// A hint to the processor that this thread is spinning.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// True once `ready` holds, spinning at most `limit`.
template <typename Ready>
bool SpinFor(std::chrono::microseconds limit, Ready ready) {
  const auto end = std::chrono::steady_clock::now() + limit;
  do {
    for (int i = 0; i < 64; ++i) {
      if (ready()) return true;
      CpuRelax();
    }
    std::this_thread::yield();  // the machine may have work for this core meanwhile
  } while (std::chrono::steady_clock::now() < end);
  return ready();
}
constexpr auto kSpin = std::chrono::microseconds(200);
}  // namespace

StatementThread::~StatementThread() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  posted_cv_.notify_one();
  thread_.join();
}

void StatementThread::Loop() {
  unsigned taken = 0;
  for (;;) {
    const auto posted = [&] { return posted_.load(std::memory_order_acquire) != taken; };
    const std::function<void()>* work = nullptr;
    {
      SpinFor(kSpin, posted);
      std::unique_lock<std::mutex> lock(mutex_);
      posted_cv_.wait(lock, [&] { return stop_ || posted(); });
      if (!posted()) return;  // the end
      taken = posted_.load(std::memory_order_relaxed);
      work = work_;
    }
    std::exception_ptr error;
    try {
      (*work)();
    } catch (...) {
      error = std::current_exception();
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      error_ = error;
      done_.store(taken, std::memory_order_release);
    }
    finished_cv_.notify_one();
  }
}

void StatementThread::Run(const std::function<void()>& work, const std::function<void()>& cancel) {
  StatementProgress progress;
  unsigned number;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!thread_.joinable()) thread_ = std::thread(&StatementThread::Loop, this);
    work_ = &work;
    error_ = nullptr;
    number = posted_.load(std::memory_order_relaxed) + 1;
    posted_.store(number, std::memory_order_release);
  }
  posted_cv_.notify_one();
  const auto done = [&] { return done_.load(std::memory_order_acquire) == number; };

  // `work` uses the caller's buffers: it must have returned before this does, whatever
  // happens here.
  bool cancelled = false;
  std::exception_ptr failure;  // raised while stepping the progress
  if (!SpinFor(kSpin, done)) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!finished_cv_.wait_for(lock, kWaitSlice, done)) {
      lock.unlock();
      try {
        cancelled = !progress.Step();
      } catch (...) {
        failure = std::current_exception();
      }
      if (cancelled || failure) cancel();
      lock.lock();
      if (cancelled || failure) {
        finished_cv_.wait(lock, done);
        break;
      }
    }
  }
  std::exception_ptr error;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    error = std::move(error_);
    error_ = nullptr;
  }
  if (failure) std::rethrow_exception(failure);
  if (cancelled) throw rt::EAbort();
  if (error) std::rethrow_exception(error);
}

}  // namespace data
