#include "platform/forms/forms.h"
