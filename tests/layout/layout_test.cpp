// The parameter dialogs as designed: every control the layout tables place stands at its
// left, top and width (in pixels from the client area, or from the bottom button strip
// for the two buttons), in every edition of the family; the two buttons keep the common
// strip's size and spacing; no label reaches under the control to its right.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/runtime/package.h"
#include "platform/runtime/registry.h"

namespace {

// Works as a marker because no expected figure in the tables is negative.
constexpr int kAny = -1;  // a figure the table does not give

// One expected position, in pixels. For Button1 and Button2, left and top are relative to their
// parent, the strip; for other controls they are relative to the client area.
struct Place {
  const char* control;
  int left, top, width;
};

// The families' tables. Buttons are placed in the bottom strip, everything else from
// the client area's top left corner.
const std::map<std::string, std::vector<Place>>& Tables() {
  // Built on the first call and shared afterwards. The tests compare an iterator from one call
  // with end() from another, which needs both calls to return the same map.
  static const std::map<std::string, std::vector<Place>> t = {
      {"Trialbal",
       {{"sobCB", 104, 28, 354}, {"YearCB", 104, 56, 51}, {"MonthCB1", 175, 56, 40}, {"MonthCB2", 245, 56, 40},
        {"CodeCB1", 104, 85, 149}, {"CodeCB2", 276, 85, 149}, {"CB5", 104, 110, 321}, {"CB6", 104, 135, 321},
        {"ComboBox1", 103, 164, 40}, {"ComboBox2", 175, 164, 40}, {"CheckBox1", 104, 189, 97},
        {"RadioButton1", 436, 87, 109}, {"RadioButton2", 436, 126, 117}}},
      {"Genledg",
       {{"sobCB", 88, 28, 354}, {"YearCB", 88, 56, 51}, {"MonthCB", 160, 56, 40}, {"CodeCB1", 88, 85, 161},
        {"CodeCB2", 280, 85, 161}, {"CheckBox1", 88, 117, 97}}},
      {"Acctthreecol",
       {{"sobCB", 88, 28, 354}, {"YearCB", 88, 56, 51}, {"MonthCB1", 173, 56, 40}, {"MonthCB2", 243, 56, 40},
        {"CodeE1", 88, 83, 353}, {"SpeedButton1", 447, kAny, 23}, {"CodeE2", 88, 111, 353},
        {"SpeedButton2", 447, kAny, 23}, {"CheckBox1", 88, 141, 97}, {"Button1", 334, 6, 75},
        {"Button2", 413, 6, 75}}},
      {"Acctmulticol",
       {{"sobCB", 88, 28, 354}, {"YearCB", 88, 56, 51}, {"MonthCB1", 173, 56, 40}, {"MonthCB2", 243, 56, 40},
        {"CodeE1", 88, 83, 353}, {"SpeedButton1", 447, 82, 23}, {"CodeE2", 88, 111, 353},
        {"SpeedButton2", 447, 110, 23}, {"CheckBox1", 88, 141, 97}}},
      {"Projthreecol",
       {{"sobCB", 88, 28, 354}, {"YearCB", 88, 56, 51}, {"MonthCB1", 173, 56, 40}, {"MonthCB2", 243, 56, 40},
        {"ProjCB1", 88, 87, 377}, {"ProjCB2", 88, 115, 377}, {"CodeE1", 88, 147, 353},
        {"SpeedButton1", 447, kAny, 23}, {"CodeE2", 88, 175, 353}, {"SpeedButton2", 447, kAny, 23},
        {"CheckBox1", 88, 205, 97}, {"Button1", 334, 6, 75}, {"Button2", 413, 6, 75}}},
      {"Projmulticol",
       {{"sobCB", kAny, kAny, 392}, {"ProjCB1", kAny, kAny, 392}, {"ProjCB2", kAny, kAny, 392},
        {"YearCB", kAny, kAny, 51}, {"MonthCB1", kAny, kAny, 40}, {"MonthCB2", kAny, kAny, 40},
        {"CodeE1", kAny, kAny, 353}, {"SpeedButton1", kAny, kAny, 23}, {"CodeE2", kAny, kAny, 353},
        {"SpeedButton2", kAny, kAny, 23}}},
      {"Projfundbal",
       {{"CB1", 88, 23, 320}, {"CB2", 88, 49, 320}, {"RadioButton1", 415, 35, kAny}, {"CB3", 88, 83, 320},
        {"CB4", 88, 108, 320}, {"RadioButton2", 415, 95, kAny}, {"CB5", 88, 142, 321}, {"CB6", 88, 167, 321},
        {"RadioButton3", 415, 158, kAny}, {"YearCB", 88, 202, 51}, {"MonthCB1", 161, 202, 40},
        {"CheckBox1", 88, 230, kAny}, {"Button1", 353, 6, 75}, {"Button2", 432, 6, 75}}},
      {"Jevchprint",
       {{"sobCB", 88, 28, 354}, {"YearCB", 88, 56, 51}, {"MonthCB1", 156, 56, 40}, {"BatchesCB", 88, 85, 237},
        {"RadioButton1", 340, 87, 113}, {"vnoCB1", 88, 113, 105}, {"vnoCB2", 220, 113, 105},
        {"RadioButton2", 340, 115, 113}, {"UserCB", 88, 144, 105}, {"RadioButton3", 340, 147, 113},
        {"CheckBox1", 88, 174, 97}}},
      {"Jesumvch",
       {{"sobCB", 88, 28, 353}, {"YearCB", 88, 56, 51}, {"MonthCB1", 156, 56, 40}, {"JE_SOURCECB", 88, 85, 105},
        {"vnoCB1", 88, 113, 105}, {"vnoCB2", 220, 113, 105}, {"CheckBox1", 88, 142, 97}}},
      {"Vchsummary",
       {{"sobCB", 88, 28, 354}, {"YearCB", 88, 56, 51}, {"MonthCB1", 156, 56, 40}, {"BatchesCB", 88, 85, 237},
        {"RadioButton1", 340, 87, 113}, {"vnoCB1", 88, 113, 105}, {"vnoCB2", 220, 113, 105},
        {"RadioButton2", 340, 115, 113}, {"CheckBox1", 88, 142, 97}}},
      {"Cashbankjnl",
       {{"sobCB", 88, 28, 354}, {"YearCB", 88, 56, 51}, {"MonthCB1", 173, 56, 40}, {"MonthCB2", 243, 56, 40},
        {"RadioButton1", 87, 83, 84}, {"RadioButton2", 177, 83, 88}, {"CodeCB", 88, 107, 354},
        {"CheckBox1", 88, 137, 97}}},
      {"Cashdaily",
       {{"sobCB", 88, 24, 354}, {"YearCB", 88, 52, 50}, {"MonthCB", 160, 53, 37}, {"DateCB", 88, 80, 109},
        {"CheckBox1", 88, 109, 97}}},
      {"Recvdetail",
       {{"sobCB", 88, 28, 354}, {"CodeCB1", 88, 56, 353}, {"CodeCB2", 88, 88, 353}, {"DateCB1", 88, 116, 89},
        {"DateCB2", 201, 116, 89}, {"VendorCB", 88, 143, 168}, {"CheckBox1", 128, 173, 97}}},
      {"Recvdunning",
       {{"sobCB", 88, 28, 354}, {"CodeCB1", 88, 56, 353}, {"CodeCB2", 88, 88, 353}, {"DateCB2", 89, 116, 89},
        {"VendorCB", 88, 143, 168}, {"CheckBox1", 128, 173, 97}}},
      {"Payvchprint",
       {{"sobCB", 88, 28, 354}, {"YearCB", 88, 60, 51}, {"MonthCB1", 156, 60, 40}, {"batch_id", 88, 91, 171},
        {"RadioButton3", 355, 96, 121}, {"DateTimePicker1", 88, 128, 105}, {"DateTimePicker2", 219, 128, 106},
        {"RadioButton1", 356, 133, 113}, {"Button1", 317, 6, 75}, {"Button2", 396, 6, 75}}},
  };
  return t;
}

// Paydetail and Paydunning keep the dialogs of the receivables reports unchanged.
std::string TableFamily(const std::string& family) {
  // Both sides are family names without an edition suffix, so FamilyOf has to be applied first, as
  // the tests do.
  if (family == "Paydetail") return "Recvdetail";
  if (family == "Paydunning") return "Recvdunning";
  return family;
}

// Splits the comma-separated build macro and skips empty pieces, so "A,,B" gives A and B. Names
// are not trimmed; a space after a comma would become part of the name.
std::vector<std::string> BuiltPackages() {
  std::vector<std::string> out;
  std::stringstream list(NRV_BUILT_PACKAGES);
  std::string name;
  while (std::getline(list, name, ','))
    if (!name.empty()) out.push_back(name);
  return out;
}

// Strips one edition suffix: "Genledg_N" and "Genledg_J" both give "Genledg", while a name with
// any other ending comes back unchanged.
std::string FamilyOf(const std::string& package) {
  const auto cut = package.rfind('_');
  // The npos test must come first, since substr throws for a position past the end.
  if (cut != std::string::npos && (package.substr(cut) == "_N" || package.substr(cut) == "_J"))
    return package.substr(0, cut);
  return package;
}

// The control's left and top in its form's client area.
std::pair<int, int> InClientArea(const forms::Control& c) {
  // Left and Top are relative to the parent, so the offsets of the containers in between are added
  // up. The walk stops at the form, whose own place on the screen must not count. A control at
  // (10, 5) in a panel at (78, 23) stands at (88, 28).
  int x = c.Left(), y = c.Top();
  for (const forms::Control* p = c.Parent(); p && !dynamic_cast<const forms::Form*>(p); p = p->Parent()) {
    x += p->Left();
    y += p->Top();
  }
  return {x, y};
}

bool IsButtonOfTheStrip(const std::string& name) { return name == "Button1" || name == "Button2"; }

// Members are destroyed in reverse order, so the form goes before the package it came from. Keep
// package declared first.
struct Dialog {
  std::unique_ptr<rt::LoadedPackage> package;
  std::unique_ptr<forms::Form> form;
};

// Loads the package before asking for its form by class name. The name keeps the edition suffix,
// for example "TFrm_Genledg_N", so each edition's own form is checked.
Dialog Open(const std::string& package) {
  Dialog d;
  d.package = rt::LoadPackage(rt::FindPackageFile(package));
  d.form = rt::CreateRegisteredForm("TFrm_" + package);
  return d;
}

TEST(DialogLayout, ControlsStandWhereTheTablesPlaceThem) {
  // Counts the packages compared with a table, so that the test fails when the list is empty or no
  // name matches, instead of passing without checking anything.
  int checked = 0;
  for (const std::string& package : BuiltPackages()) {
    const auto table = Tables().find(TableFamily(FamilyOf(package)));
    // A package without a table is passed over silently and does not add to checked.
    if (table == Tables().end()) continue;
    SCOPED_TRACE(package);
    Dialog d = Open(package);
    ASSERT_NE(d.form, nullptr);
    for (const Place& p : table->second) {
      SCOPED_TRACE(p.control);
      const forms::Control* c = d.form->FindControl(p.control);
      // ASSERT leaves the whole test, so a missing control also ends the checks of the remaining
      // packages. The EXPECT checks below report a wrong figure and go on.
      ASSERT_NE(c, nullptr) << "no such control";
      // The strip's buttons are compared by their raw offsets within the strip, because their tops
      // are given from there; adding the strip's own position would shift them.
      const auto [x, y] = IsButtonOfTheStrip(p.control) ? std::pair{c->Left(), c->Top()} : InClientArea(*c);
      if (p.left != kAny) {
        EXPECT_EQ(x, p.left) << "left";
      }
      if (p.top != kAny) {
        EXPECT_EQ(y, p.top) << "top";
      }
      if (p.width != kAny) {
        EXPECT_EQ(c->Width(), p.width) << "width";
      }
    }
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// The common strip: "显示" and "退出" 75 x 25, 6 pixels from its top, 79 pixels apart,
// inside the client width.
TEST(DialogLayout, TheButtonStripIsTheCommonOne) {
  // Applies to every built package that has a table, including families whose table does not list
  // the two buttons.
  for (const std::string& package : BuiltPackages()) {
    if (!Tables().count(TableFamily(FamilyOf(package)))) continue;
    SCOPED_TRACE(package);
    Dialog d = Open(package);
    const forms::Control* b1 = d.form->FindControl("Button1");
    const forms::Control* b2 = d.form->FindControl("Button2");
    // Both pointers are dereferenced below, so a missing button has to stop the test here.
    ASSERT_TRUE(b1 && b2);
    for (const forms::Control* b : {b1, b2}) {
      EXPECT_EQ(b->Width(), 75);
      EXPECT_EQ(b->Height(), 25);
      EXPECT_EQ(b->Top(), 6);
      // The parent is the strip itself, so this fixes its height too: a button from 6 to 31 leaves
      // 10 pixels below it.
      EXPECT_EQ(b->Parent()->Height(), 41);
    }
    // With buttons 75 wide, a distance of 79 leaves a gap of 4 pixels.
    EXPECT_EQ(b2->Left() - b1->Left(), 79);
    // The right edge may touch the client edge. With Button2 at 413, as in the Acctthreecol table,
    // the client area must be at least 488 wide.
    EXPECT_LE(b2->Left() + b2->Width(), d.form->ClientWidth());
  }
}

// A label ends before the control that follows it on its row.
TEST(DialogLayout, LabelsEndBeforeTheControlsToTheirRight) {
  for (const std::string& package : BuiltPackages()) {
    if (!Tables().count(TableFamily(FamilyOf(package)))) continue;
    SCOPED_TRACE(package);
    Dialog d = Open(package);
    // Holds plain pointers to the form's controls, so d must stay alive for the whole loop body.
    const std::vector<forms::Control*> all = d.form->AllControls();
    for (const forms::Control* l : all) {
      // Hidden labels cannot overlap anything on screen and are left out, as are hidden controls
      // below.
      if (!dynamic_cast<const forms::Label*>(l) || !l->Visible()) continue;
      const auto [lx, ly] = InClientArea(*l);
      for (const forms::Control* c : all) {
        // TabStop picks out the controls that can be reached with the Tab key, which leaves out
        // those without a tab stop.
        if (!c->TabStop() || !c->Visible()) continue;
        const auto [cx, cy] = InClientArea(*c);
        // Two controls share a row when their vertical extents overlap by at least one pixel. A
        // label covering 60 to 73 shares a row with a control covering 56 to 77, but not with one
        // starting at 85; merely touching edges do not count.
        const bool same_row = cy < ly + l->Height() && ly < cy + c->Height();
        // A control that starts at or before the label's left edge is not to its right, so it is
        // skipped.
        if (!same_row || cx <= lx) continue;
        // The label may end exactly where the control begins. Each control further right on the
        // row is tested, not just the nearest, so one long label can be reported several times.
        EXPECT_LE(lx + l->Width(), cx) << l->Name() << " \"" << l->Caption() << "\" reaches under "
                                       << c->Name();
      }
    }
  }
}

}  // namespace
