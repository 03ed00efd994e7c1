// The deliverable packages: the package list, and every package that is built loads
// through the host's loader, registers TFrm_<package> and lists queries that are
// portable and run on the small ledger with their declared defaults.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "frame/catalog.h"
#include "platform/data/portable.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/runtime/application.h"
#include "platform/runtime/package.h"
#include "platform/runtime/registry.h"
#include "tests/frame/fixture.h"

namespace {

struct PackageLine {
  std::string package, family, edition;
};

// Reads three words per line: package, family, edition. A file that cannot be opened gives an
// empty list, which then fails the count in the test below.
std::vector<PackageLine> PackageList() {
  std::ifstream in(std::string(NRV_SOURCE_DIR) + "/packages/packages.txt");
  std::vector<PackageLine> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    PackageLine p;
    fields >> p.package >> p.family >> p.edition;
    // A line of blanks passes the check above but yields no word, and is dropped here.
    if (!p.package.empty()) out.push_back(p);
  }
  return out;
}

// NRV_BUILT_PACKAGES is a comma-separated text set by the build. Empty parts are skipped, so an
// empty list gives no names and the loops over it do nothing.
std::vector<std::string> BuiltPackages() {
  std::vector<std::string> out;
  std::stringstream list(NRV_BUILT_PACKAGES);
  std::string name;
  while (std::getline(list, name, ','))
    if (!name.empty()) out.push_back(name);
  return out;
}

// Each of 17 families has an N and a J edition, and all but five have a plain one: 17 * 3 - 5 =
// 46.
TEST(PackageList, HoldsTheFortySixPackages) {
  const std::vector<PackageLine> list = PackageList();
  EXPECT_EQ(list.size(), 46u);
  const std::set<std::string> without_plain = {"Acctmulticol", "Projmulticol", "Jevchprint",
                                               "Jesumvch", "Payvchprint"};
  std::set<std::string> names, families;
  for (const PackageLine& p : list) {
    SCOPED_TRACE(p.package);
    // The second member of the insert result is false when the name was already in the set.
    EXPECT_TRUE(names.insert(p.package).second) << "listed twice";
    families.insert(p.family);
    // A plain package bears the bare family name; the others add the edition, as in Genledg_J.
    const std::string expected = p.edition == "plain" ? p.family : p.family + "_" + p.edition;
    EXPECT_EQ(p.package, expected);
    EXPECT_TRUE(p.edition == "N" || p.edition == "J" || p.edition == "plain");
    if (p.edition == "plain") {
      EXPECT_EQ(without_plain.count(p.family), 0u);
    }
  }
  EXPECT_EQ(families.size(), 17u);
  // Checks from the side of the families, so that a missing edition is found by name and not only
  // through the total.
  for (const std::string& f : families) {
    EXPECT_EQ(names.count(f + "_N"), 1u) << f;
    EXPECT_EQ(names.count(f + "_J"), 1u) << f;
    EXPECT_EQ(names.count(f), without_plain.count(f) ? 0u : 1u) << f;
  }
}

TEST(Packages, EveryBuiltPackageLoadsAndRegistersItsDialog) {
  for (const std::string& name : BuiltPackages()) {
    SCOPED_TRACE(name);
    const std::string file = rt::FindPackageFile(name);
    ASSERT_FALSE(file.empty()) << "lib" << name << ".so not found";
    const std::string cls = "TFrm_" + name;
    // Nothing may have registered the class yet, otherwise the check after the load would prove
    // nothing.
    ASSERT_EQ(rt::FindClass(cls), nullptr);
    {
      // This handle is held over the whole block, so the inner load and unload happen while the
      // package is still in use.
      auto first = rt::LoadPackage(file);
      EXPECT_EQ(first->Name(), name);
      EXPECT_NE(rt::FindClass(cls), nullptr);
      {
        // A second load of the same file initializes twice and registers once.
        auto second = rt::LoadPackage(file);
        EXPECT_NE(rt::FindClass(cls), nullptr);
      }
      // The second handle is gone by now, and the class has to survive because the first load
      // still counts.
      EXPECT_NE(rt::FindClass(cls), nullptr);
      auto dialog = rt::CreateRegisteredForm(cls);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->Name(), "Frm_" + name);
      // The dialog runs code from the package, so it must be destroyed before the handle is
      // released at the end of the block.
      dialog.reset();
    }
    // With the last handle gone the class is unregistered, which leaves the registry ready for the
    // next name.
    EXPECT_EQ(rt::FindClass(cls), nullptr);
  }
}

TEST(Packages, NoPlainEditionOfTheFiveFamilies) {
  // An empty path means that no library of the bare family name was found.
  for (const char* family : {"Acctmulticol", "Projmulticol", "Jevchprint", "Jesumvch", "Payvchprint"})
    EXPECT_TRUE(rt::FindPackageFile(family).empty()) << family;
}

TEST(Packages, EveryQueryIsPortableAndRunsOnTheSmallLedger) {
  // The small ledger: NRV_SMALL_LEDGER in the environment, else the build's own.
  const char* ledger = std::getenv("NRV_SMALL_LEDGER");
#ifdef NRV_SMALL_LEDGER_PATH
  // A variable that is set but empty counts as not set.
  if (!ledger || !*ledger) ledger = NRV_SMALL_LEDGER_PATH;
#endif
  struct stat sb {};
  // Without the small ledger the texts still prepare and run on an empty ledger of
  // the same schema.
  std::unique_ptr<frametest::LedgerFixture> empty;
  if (!ledger || stat(ledger, &sb) != 0) {
    // The pointer taken from Path() stays valid only as long as this fixture, which is why its
    // owner is declared outside the branch and lives to the end of the test.
    empty = std::make_unique<frametest::LedgerFixture>();
    ledger = empty->Path().c_str();
  }
  for (const std::string& name : BuiltPackages()) {
    SCOPED_TRACE(name);
    // Held until the end of the pass, because the query list function found next belongs to the
    // loaded package.
    auto package = rt::LoadPackage(rt::FindPackageFile(name));
    const frame::QueryListProc list = frame::FindPackageQueries(name);
    ASSERT_NE(list, nullptr);
    const std::vector<frame::QueryText> queries = list();
    EXPECT_FALSE(queries.empty());
    data::Session session;
    session.SetConnectString(std::string("sqlite:") + ledger);
    session.Connect();
    for (const frame::QueryText& q : queries) {
      SCOPED_TRACE(q.name);
      // Comparing with an empty list, and not just testing for emptiness, prints the reported
      // problems when the check fails.
      EXPECT_EQ(data::CheckPortable(q.text), std::vector<std::string>{});
      // Double braces mark a block name, so one left in the text was never expanded.
      EXPECT_EQ(q.text.find("{{"), std::string::npos);
      data::Query query(&session, q.name);
      // An error is recorded under the names in the trace and the loop goes on, so one bad query
      // does not hide the ones after it.
      try {
        query.LoadSql(q.text);
        query.Open();
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
      }
    }
  }
}

}  // namespace

namespace {

// Gives an empty text when the package or the query is unknown; a search in it finds nothing, so
// the caller's check fails instead of passing by accident.
std::string QueryText(const std::string& package, const std::string& query) {
  const frame::QueryListProc list = frame::FindPackageQueries(package);
  if (!list) return {};
  for (const frame::QueryText& q : list())
    if (q.name == query) return q.text;
  return {};
}

// Two editions of one family loaded together: each package keeps its own copy of the
// frame (its identity, edition and globals), and both start up through the host's own
// libraries.
TEST(Packages, TwoEditionsLoadedTogetherKeepTheirOwnFrame) {
  // The ids have to agree across these calls: unit 0101 is shared by organisation and chart, set
  // of books 11 lies on chart 1, and responsibility 50001 is granted that set.
  frametest::LedgerFixture fixture;
  fixture.AddUserContext("0101");
  fixture.AddChart(1, "NRVCOA", "0101", 1001);
  fixture.AddSetOfBooks(11, "研究所账套", 1);
  fixture.GrantSetOfBooks(50001, 11);
  // Set before the packages are loaded and the dialogs shown, with values that match the rows
  // above; the last argument replaces a value already in the environment.
  setenv("NRV_LOGON", fixture.Logon().c_str(), 1);
  setenv("NRV_RESP_ID", "50001", 1);
  setenv("NRV_ORG_ID", "81", 1);

  // Both are loaded before either is asked for anything, so globals shared between the two would
  // show up as the wrong edition in one of the texts.
  auto n = rt::LoadPackage(rt::FindPackageFile("FrameProbe_N"));
  auto j = rt::LoadPackage(rt::FindPackageFile("FrameProbe_J"));
  // The N edition keeps even codes, the J edition odd ones.
  EXPECT_NE(QueryText("FrameProbe_N", "ProbeBalance").find("MOD(LENGTH(V.FLEX_VALUE), 2) = 0"),
            std::string::npos);
  EXPECT_NE(QueryText("FrameProbe_J", "ProbeBalance").find("MOD(LENGTH(V.FLEX_VALUE), 2) = 1"),
            std::string::npos);

  // Declared after the package handles, so the dialogs are destroyed before the packages whose
  // code they run.
  auto dn = rt::CreateRegisteredForm("TFrm_FrameProbe_N");
  auto dj = rt::CreateRegisteredForm("TFrm_FrameProbe_J");
  dn->Show();
  dj->Show();
  for (forms::Form* d : {dn.get(), dj.get()}) {
    SCOPED_TRACE(d->Name());
    EXPECT_TRUE(d->Visible());
    forms::Control* c = d->FindControl("sobCB");
    ASSERT_NE(c, nullptr);
    // The cast below is unchecked, so the class name is confirmed first.
    ASSERT_STREQ(c->ClassName(), "ComboBox");
    auto* sob = static_cast<forms::ComboBox*>(c);
    ASSERT_EQ(sob->Items().Count(), 1);
    // The entry joins the name of the set of books with the unit code of its chart.
    EXPECT_EQ(sob->Items()[0], "研究所账套（0101）");
  }
  EXPECT_FALSE(rt::App().Terminated());
  dn->Close();
  dj->Close();
}

}  // namespace
