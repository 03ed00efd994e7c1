// How the batch host writes a report's outputs: at the same time, one thread each; the
// first failure in the outputs' order is the one told, and the others are written.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host/batch.h"

namespace {

TEST(WriteOutputs, TheFirstFailureInOrderIsToldAndEveryWriterRuns) {
  struct Case {
    const char* name;
    std::string fails;     // one letter per writer: 'x' fails, '.' succeeds
    const char* error;     // what is rethrown ('' none)
    std::string ran;       // one letter per writer: 'r' ran, '-' not
  };
  const Case cases[] = {
      {"all succeed", "....", "", "rrrr"},
      {"the first fails", "x...", "writer 0", "rrrr"},
      {"a later one fails", "..x.", "writer 2", "rrrr"},
      {"the first of two failures is told", ".x.x", "writer 1", "rrrr"},
      {"the first and the last fail", "x..x", "writer 0", "rrrr"},
      {"one writer only", "x", "writer 0", "r"},
      {"no writer", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::atomic<bool>> ran(c.fails.size());
    std::vector<std::function<void()>> writers;
    for (size_t i = 0; i < c.fails.size(); ++i)
      writers.emplace_back([&, i] {
        ran[i] = true;
        if (c.fails[i] == 'x') throw std::runtime_error("writer " + std::to_string(i));
      });
    std::string error;
    try {
      host::WriteOutputs(writers);
    } catch (const std::runtime_error& e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.error);
    std::string got;
    for (const auto& r : ran) got += r ? 'r' : '-';
    EXPECT_EQ(got, c.ran);
  }
}

TEST(WriteOutputs, TogetherTheWritersRunAtTheSameTimeTheFirstOnTheCallingThread) {
  // The first writer waits for the second to have started: written one after the other,
  // it would wait in vain.
  std::atomic<bool> second_started{false};
  std::thread::id first_thread, second_thread;
  bool first_saw_second = false;
  std::vector<std::function<void()>> writers = {
      [&] {
        first_thread = std::this_thread::get_id();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!second_started && std::chrono::steady_clock::now() < until)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        first_saw_second = second_started;
      },
      [&] {
        second_thread = std::this_thread::get_id();
        second_started = true;
      },
  };
  host::WriteOutputs(writers);
  EXPECT_TRUE(first_saw_second);
  EXPECT_EQ(first_thread, std::this_thread::get_id());
  EXPECT_NE(second_thread, std::this_thread::get_id());
}

}  // namespace
