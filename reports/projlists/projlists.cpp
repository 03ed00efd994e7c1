/*
 * Loads the project list, shows it in two combo boxes and reads a pick back as a code. FillLists
 * joins code and name with "-" and ProjectBound cuts at the first "-", so the two must keep the
 * same separator, and a code must hold none itself.
 */
#include "reports/projlists/projlists.h"

#include <stdexcept>

#include "platform/runtime/sysutils.h"
#include "projlists_sql.h"

namespace projlists {

std::string SeleListText() {
  const std::string_view text = projlists_sql("SeleList.sql");
  if (text.empty()) throw std::logic_error("query text missing: SeleList.sql");
  return std::string(text);
}

bool OpenList(data::Query& list, std::int32_t proj_id) {
  list.Close();
  list.ParamByName("PROJ_ID").AsInteger(proj_id);
  list.Open();
  return !list.Eof();
}

void FillLists(forms::ComboBox& first, forms::ComboBox& last, data::Query& list) {
  for (forms::ComboBox* cb : {&first, &last}) {
    cb->Items().Clear();
    cb->SetText("");
  }
  // A closed query is accepted and leaves both boxes empty.
  if (!list.Active()) return;
  for (list.First(); !list.Eof(); list.Next()) {
    const std::string item =
        list.FieldByName("PROJCODE").AsString() + "-" + list.FieldByName("PROJNAME").AsString();
    first.Items().Add(item);
    last.Items().Add(item);
  }
  if (first.Items().Count() > 0) {
    first.SetItemIndex(0);
    last.SetItemIndex(0);
  }
}

// Pos counts from 1 and gives 0 when nothing is found. For "1001-A-B" it gives 5, and the first 4
// characters, "1001", are the bound.
std::string ProjectBound(const std::string& text) {
  const int pos = rt::Pos("-", text);
  return pos > 0 ? rt::Copy(text, 1, pos - 1) : std::string();
}

}  // namespace projlists
