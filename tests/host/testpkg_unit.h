#pragma once
// A unit-level global of the test packages' shared code: each package links its own
// copy, as the real packages do with the frame's globals.
#include <string>

namespace testpkg {
extern std::string UnitText;
}
