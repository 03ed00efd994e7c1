#pragma once
// The control model: controls, forms, and the standard controls.
#include "platform/forms/control.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
