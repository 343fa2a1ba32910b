// The run-time functions of the original language in one include: number
// conversions, Format, text functions and dates (namespace vb).
#pragma once

#include "platform/VbConvert.h"
#include "platform/VbDate.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/VbString.h"
