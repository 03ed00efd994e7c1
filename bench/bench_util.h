#pragma once
// What the benchmark programs measure with: the process's peak memory and elapsed time.
#include <sys/resource.h>

#include <chrono>

namespace bench {

// Peak resident memory of the process so far, in MB.
inline double PeakMb() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss / 1024.0;
}

// Seconds since `since`.
inline double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace bench
