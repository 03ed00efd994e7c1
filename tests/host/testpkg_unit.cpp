/*
 * Defines the text global, which starts out empty in each package.
 */
#include "tests/host/testpkg_unit.h"

namespace testpkg {
std::string UnitText;
}
