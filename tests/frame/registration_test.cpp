// Registration of the dialog class by the counting unit initialization.
#include <gtest/gtest.h>

#include "frame/package.h"
#include "platform/forms/form.h"
#include "platform/runtime/registry.h"

namespace {

// The counter runs downwards from 0, one step per initialization, and finalization brings it back
// up. Each step builds on the state left by the one before, so the order of the table matters.
TEST(Registration, CounterRegistersOnceAndUnregistersWithTheLast) {
  const frame::PackageIdentity id{"Genledg_J", "Genledg", frame::Edition::J};
  // The registry is shared by the process; a class left over from another test would make the
  // first step meaningless.
  ASSERT_EQ(rt::FindClass("TFrm_Genledg_J"), nullptr);
  struct Step {
    bool initialize;
    std::int32_t counter;
    bool registered;
  };
  const Step steps[] = {
      {true, -1, true},    // first initialization registers
      {true, -2, true},    // second: counted only
      {false, -1, true},   // one finalization leaves it registered
      {false, 0, false},   // the second unregisters
  };
  for (const Step& s : steps) {
    if (s.initialize)
      frame::InitializeDialogUnit(id);
    else
      frame::FinalizeDialogUnit();
    EXPECT_EQ(frame::RegistrationCounter(), s.counter);
    EXPECT_EQ(rt::FindClass("TFrm_Genledg_J") != nullptr, s.registered);
  }
}

TEST(Registration, RegisteredFactoryCreatesTheDialogOfThePackage) {
  const frame::PackageIdentity id{"Genledg_J", "Genledg", frame::Edition::J};
  frame::InitializeDialogUnit(id);
  EXPECT_EQ(rt::FindClass("TFrm_Genledg"), nullptr);  // the exact name only
  auto form = rt::CreateRegisteredForm("TFrm_Genledg_J");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Name(), "Frm_Genledg_J");
  EXPECT_TRUE(form->Created());
  // The form is destroyed while its class is still registered, and the finalization then balances
  // the initialization, so the counter is back where the test found it.
  form.reset();
  frame::FinalizeDialogUnit();
  EXPECT_EQ(rt::FindClass("TFrm_Genledg_J"), nullptr);
}

// Edition words are case-sensitive: N is accepted, while n and the empty text are refused. The
// plain edition has an empty suffix.
TEST(Registration, EditionNames) {
  struct Case {
    const char* text;
    bool ok;
    frame::Edition edition;
    const char* suffix;
  };
  for (const Case& c : {Case{"N", true, frame::Edition::N, "_N"},
                        Case{"J", true, frame::Edition::J, "_J"},
                        Case{"plain", true, frame::Edition::Plain, ""},
                        Case{"n", false, frame::Edition::Plain, ""},
                        Case{"", false, frame::Edition::Plain, ""}}) {
    frame::Edition e = frame::Edition::Plain;
    EXPECT_EQ(frame::ParseEdition(c.text, e), c.ok) << c.text;
    // The parsed value is compared only after success; what a refused word leaves in e is not part
    // of this test.
    if (c.ok) {
      EXPECT_EQ(e, c.edition);
      EXPECT_EQ(frame::EditionSuffix(e), c.suffix);
    }
  }
}

}  // namespace
