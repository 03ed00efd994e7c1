// The package loader and the registry with real package libraries.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/forms/forms.h"
#include "platform/runtime/application.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/package.h"
#include "platform/runtime/registry.h"

namespace {

// Builds the full path of a test package library: "TestpkgA" becomes TESTPKG_DIR/libTestpkgA.so.
// The file need not exist, which the failure cases rely on.
std::string PackagePath(const std::string& name) { return std::string(TESTPKG_DIR) + "/lib" + name + ".so"; }

class LoaderTest : public ::testing::Test {
 protected:
  // gtest runs this once, before the first test of the suite, so the variables are in place before
  // any package is loaded. The 50 and 81 set here come back in the "resp=50 org=81" caption
  // checked below.
  static void SetUpTestSuite() {
    // The host libraries read these once, the first time a package asks.
    ::setenv("NRV_SETTINGS", "/nonexistent/host.ini", 1);
    ::setenv("NRV_LOGON", "sqlite:/tmp/none.db", 1);
    ::setenv("NRV_RESP_ID", "50", 1);
    ::setenv("NRV_ORG_ID", "81", 1);
    ::setenv("NRV_PACKAGE_PATH", TESTPKG_DIR, 1);
  }
  // One test compares the whole list of message texts, so each test starts from a reset
  // application.
  void SetUp() override { rt::App().Reset(); }
};

// Throws on an unknown name, so a misspelt control fails the test with that name instead of
// dereferencing null.
forms::Control& Ctl(forms::Form& f, const char* name) {
  forms::Control* c = f.FindControl(name);
  if (!c) throw std::runtime_error(std::string("no control ") + name);
  return *c;
}

TEST_F(LoaderTest, RegistrationCounterAndExactLookup) {
  const std::string cls = "TFrm_TestpkgA";
  // The class must be unknown before the load, or finding it afterwards would prove nothing about
  // Initialize.
  ASSERT_EQ(rt::FindClass(cls), nullptr);
  auto first = rt::LoadPackage(PackagePath("TestpkgA"));
  EXPECT_EQ(first->Name(), "TestpkgA");
  EXPECT_EQ(first->Units(), (std::vector<std::string>{"TestpkgA", "TestpkgA_RepMain"}));
  EXPECT_EQ(first->Requires().size(), 4u);
  EXPECT_NE(rt::FindClass(cls), nullptr);
  // Near misses must not match: a longer name, a shorter one and one in another case.
  EXPECT_EQ(rt::FindClass("TFrm_TestpkgA_N"), nullptr);
  EXPECT_EQ(rt::FindClass("TFrm_Testpkg"), nullptr);
  EXPECT_EQ(rt::FindClass("tfrm_testpkga"), nullptr);
  // A second initialization registers nothing more (a second registration would throw).
  auto second = rt::LoadPackage(PackagePath("TestpkgA"));
  EXPECT_NE(rt::FindClass(cls), nullptr);
  // Both loads entered the same counter, so it stands at 2 here. This takes it to 1, and Finalize
  // returns before it unregisters anything.
  first->Unload();
  EXPECT_NE(rt::FindClass(cls), nullptr) << "one finalization must leave the class registered";
  first->Unload();  // harmless
  // Drops the last use, 1 to 0, so Finalize now removes the class.
  second.reset();
  EXPECT_EQ(rt::FindClass(cls), nullptr);
}

TEST_F(LoaderTest, PackagesKeepTheirOwnUnitGlobals) {
  auto a = rt::LoadPackage(PackagePath("TestpkgA"));
  auto b = rt::LoadPackage(PackagePath("TestpkgB"));
  auto fa = rt::CreateRegisteredForm("TFrm_TestpkgA");
  fa->Show();
  EXPECT_EQ(Ctl(*fa, "Label1").Caption(), "resp=50 org=81");
  // fa has already filled its labels on show, so the click changes only the global. A's next form
  // has to be created to see the new text.
  dynamic_cast<forms::Button&>(Ctl(*fa, "Button7")).UserClick();  // sets A's global
  auto fb = rt::CreateRegisteredForm("TFrm_TestpkgB");
  fb->Show();
  // B was shown after A's global was set. Were the two packages sharing one UnitText, this label
  // would read "TestpkgA".
  EXPECT_EQ(Ctl(*fb, "Label2").Caption(), "");
  auto fa2 = rt::CreateRegisteredForm("TFrm_TestpkgA");
  fa2->Show();
  EXPECT_EQ(Ctl(*fa2, "Label2").Caption(), "TestpkgA");
  EXPECT_EQ(fa->Name(), "Frm_TestpkgA");
  // Forms go before their package's code does.
  fa.reset();
  fa2.reset();
  fb.reset();
}

// Covers both ways an exception leaves a package: straight out of a form factory to the caller,
// and out of an event handler to the frontend. In both, the host must still recognise the type
// EConvertError.
TEST_F(LoaderTest, ExceptionsFromAPackageKeepTheirType) {
  auto a = rt::LoadPackage(PackagePath("TestpkgA"));
  try {
    rt::CreateRegisteredForm("TThrow_TestpkgA");
    FAIL() << "no exception";
  } catch (const rt::EConvertError& e) {
    EXPECT_STREQ(e.what(), "thrown in TestpkgA");
  }
  // Thrown in a handler of the package: shown once, by type, and the dialog lives on.
  struct Catcher : rt::Frontend {
    bool convert_error = false;
    void ShowMessage(const std::string&) override {}
    rt::MsgResult MessageBox(const std::string&, const std::string&, rt::MsgButtons) override {
      return rt::MsgResult::OK;
    }
    int RunModal(forms::Form&) override { return forms::mrCancel; }
    void ShowReport(const report::PreparedReport&, const rt::PreviewOptions&) override {}
    void ShowException(const std::exception& e) override {
      // The pointer form of dynamic_cast gives null for another type, so the flag turns true only
      // if the type survived the way from package to host.
      convert_error = dynamic_cast<const rt::EConvertError*>(&e) != nullptr;
    }
  } catcher;
  // The application is handed the address of a local, so the frontend is set back to null before
  // catcher goes out of scope.
  rt::App().SetFrontend(&catcher);
  auto f = rt::CreateRegisteredForm("TFrm_TestpkgA");
  f->Show();
  // The handler calls StrToInt("12a"), which throws; the click itself must return normally for the
  // checks below to run.
  dynamic_cast<forms::Button&>(Ctl(*f, "Button6")).UserClick();
  rt::App().SetFrontend(nullptr);
  EXPECT_TRUE(catcher.convert_error);
  EXPECT_TRUE(f->Visible());
  EXPECT_EQ(rt::App().MessageTexts(), std::vector<std::string>{"'12a' is not a valid integer value"});
  f.reset();
}

TEST_F(LoaderTest, LoadFailuresNameWhatIsMissing) {
  struct Case {
    std::string path;
    std::string message_part;
  };
  // Four ways to fail, in order: no such file, a file whose own dependency is not found, a library
  // without the package entry points, and an empty path.
  const Case cases[] = {
      {PackagePath("NoSuchPackage"), "Package file not found"},
      {PackagePath("TestpkgMissing"), "libtestpkg_dep.so"},
      {TESTPKG_DEP_FILE, "does not export the entry point Initialize"},
      {"", "empty"},
  };
  for (const auto& c : cases) {
    try {
      rt::LoadPackage(c.path);
      // A non-fatal failure, so the remaining cases still run.
      ADD_FAILURE() << c.path << " loaded";
    } catch (const rt::EPackageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << e.what();
    }
  }
  // The failed load must leave no registration behind.
  EXPECT_EQ(rt::FindClass("TFrm_TestpkgMissing"), nullptr);
}

TEST_F(LoaderTest, FindsPackagesOnTheSearchPath) {
  EXPECT_EQ(rt::FindPackageFile("TestpkgA"), PackagePath("TestpkgA"));
  EXPECT_EQ(rt::FindPackageFile("NoSuch"), "");
  // A name with directory parts finds nothing, just like an unknown or an empty name.
  EXPECT_EQ(rt::FindPackageFile("../testpkg/TestpkgA"), "");
  EXPECT_EQ(rt::FindPackageFile(""), "");
  auto dirs = rt::PackageSearchPath();
  // Stops the test here if there are fewer than two entries, since both are indexed next. The
  // program's own directory comes before the one from NRV_PACKAGE_PATH.
  ASSERT_GE(dirs.size(), 2u);
  EXPECT_EQ(dirs[0], rt::ProgramDir());
  EXPECT_EQ(dirs[1], TESTPKG_DIR);
}

}  // namespace
