// The batch host's progress of long work: one line rewritten in place on a terminal's
// error stream, cleared at the end; nothing at all when the stream is not a terminal, nor
// for work on another thread (an export written beside the PDF).
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "host/batch.h"
#include "platform/runtime/application.h"

namespace {

TEST(BatchProgress, ALineOnATerminalNothingOtherwise) {
  struct Case {
    bool terminal;
    const char* expected;
  };
  const Case cases[] = {
      {true, "\r正在导出 PDF 文件… 3 / 10\x1b[K\r\x1b[K"},
      {false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terminal ? "terminal" : "not a terminal");
    std::ostringstream out, err;
    host::BatchFrontend fe({}, host::OutputOptions{}, out, err);
    fe.SetProgressShown(c.terminal);
    rt::Frontend* previous = rt::App().SetFrontend(&fe);
    {
      rt::Progress work("正在导出 PDF 文件…");
      work.Step(1, 10);  // within the first half second: not shown
      std::this_thread::sleep_for(std::chrono::milliseconds(550));
      work.Step(3, 10);
    }
    rt::App().SetFrontend(previous);
    EXPECT_EQ(err.str(), c.expected);
    EXPECT_EQ(out.str(), "");
  }
}

TEST(BatchProgress, WorkOnAnotherThreadShowsNothingAndCannotBeCancelled) {
  std::ostringstream out, err;
  host::BatchFrontend fe({}, host::OutputOptions{}, out, err);
  fe.SetProgressShown(true);
  rt::Frontend* previous = rt::App().SetFrontend(&fe);
  bool stepped = false, cancelled = true;
  {
    rt::Progress work("正在导出 PDF 文件…");
    std::thread other([&] {
      rt::Progress side("正在导出 Excel 文件…");
      std::this_thread::sleep_for(std::chrono::milliseconds(550));
      side.Step(7, 10);
      stepped = rt::App().StepProgress(8, 10);
      cancelled = rt::App().ProgressCancelled();
    });
    other.join();
    work.Step(3, 10);  // the application's own work: past its half second, shown
  }
  rt::App().SetFrontend(previous);
  EXPECT_TRUE(stepped);
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(err.str(), "\r正在导出 PDF 文件… 3 / 10\x1b[K\r\x1b[K");
}

}  // namespace
