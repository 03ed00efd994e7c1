// The batch host's progress of long work: one line rewritten in place on a terminal's
// error stream, cleared at the end; nothing at all when the stream is not a terminal.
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

}  // namespace
