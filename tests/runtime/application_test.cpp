/*
 * Drives the application object with no user interface attached, checking its message log, its
 * fallback and queued answers and its terminate flag, then checks how the class registry looks up
 * names. The application is shared state, so its test resets it before and after use, and the
 * registry test removes the name it adds.
 */
#include "platform/runtime/application.h"

#include <gtest/gtest.h>

#include "platform/runtime/exceptions.h"
#include "platform/forms/form.h"
#include "platform/runtime/registry.h"

namespace {

TEST(Application, RecordsMessagesAndAnswersWithoutFrontend) {
  rt::Application& app = rt::App();
  app.Reset();
  app.ShowMessage("无法连接数据库!");
  // With no answer queued, the declining button comes back: No here, Cancel for OKCancel.
  EXPECT_EQ(app.MessageBox("继续？", "提示", rt::MsgButtons::YesNo), rt::MsgResult::No);
  EXPECT_EQ(app.MessageBox("确定？", "", rt::MsgButtons::OKCancel), rt::MsgResult::Cancel);
  app.QueueAnswer(rt::MsgResult::Yes);
  EXPECT_EQ(app.MessageBox("继续？", "", rt::MsgButtons::YesNo), rt::MsgResult::Yes);
  app.ShowException(rt::EConvertError("'x' is not a valid integer value"));
  app.ShowException(rt::EAbort());  // silent
  // Six calls leave five texts: a box is logged even when its answer was queued, captions are left
  // out, and EAbort adds nothing.
  EXPECT_EQ(app.MessageTexts(), (std::vector<std::string>{"无法连接数据库!", "继续？", "确定？", "继续？",
                                                          "'x' is not a valid integer value"}));
  EXPECT_FALSE(app.Terminated());
  app.Terminate();
  EXPECT_TRUE(app.Terminated());
  app.Reset();
  EXPECT_FALSE(app.Terminated());
  EXPECT_TRUE(app.Events().empty());
}

TEST(Registry, ExactNamesOnly) {
  rt::RegisterClass("TFrm_X_N", [] { return std::unique_ptr<forms::Form>(); });
  EXPECT_NE(rt::FindClass("TFrm_X_N"), nullptr);
  EXPECT_EQ(rt::FindClass("TFrm_X"), nullptr);
  EXPECT_EQ(rt::FindClass("tfrm_x_n"), nullptr);
  EXPECT_EQ(rt::FindClass("TFrm_X_N "), nullptr);
  // A taken name is refused rather than replaced.
  EXPECT_THROW(rt::RegisterClass("TFrm_X_N", [] { return std::unique_ptr<forms::Form>(); }),
               rt::EInvalidOperation);
  rt::UnRegisterClass("TFrm_X_N");
  EXPECT_EQ(rt::FindClass("TFrm_X_N"), nullptr);
  rt::UnRegisterClass("TFrm_X_N");  // harmless
}

}  // namespace
