#pragma once
// The project lists of the project ledgers (Projthreecol, Projmulticol): two combo
// boxes ProjCB1 and ProjCB2 filled once at start-up with one item per project,
// "<code>-<name>", and the reading of a pick into the range bounds SeleProj1 and
// SeleProj2. Link the static library proj_lists.
#include <cstdint>
#include <string>

#include "platform/data/query.h"
#include "platform/forms/controls.h"

namespace projlists {

// The labels to the left of the two lists.
inline constexpr const char* kLabelFirst = "课题起始：";
inline constexpr const char* kLabelLast = "课题终止：";

// The Projthreecol text of SeleList and SeleListJJ (header included): the values of
// value set :PROJ_ID longer than six characters, columns PROJCODE and PROJNAME, in code
// order.
std::string SeleListText();

// Closes the list query, binds PROJ_ID as an integer and executes; true when rows came
// back. Database errors propagate.
bool OpenList(data::Query& list, std::int32_t proj_id);

// Empties both lists (items and text), adds PROJCODE + "-" + PROJNAME of every row of
// the open `list` to each, and selects the first item of both when there is one.
void FillLists(forms::ComboBox& first, forms::ComboBox& last, data::Query& list);

// The range bound of a list's text: the text before its first "-"; empty when the text
// holds no "-".
std::string ProjectBound(const std::string& text);

}  // namespace projlists
