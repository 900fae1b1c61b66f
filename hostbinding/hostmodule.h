// The running host executable, as the binding layer finds it.
#pragma once

#include "platform/platform.h"

// The loaded module "FINALE.EXE", else "FINDEMO.EXE", else null. Asked of the
// system on the first call only; the answer, null included, stands for the process.
platform::ModuleHandle GetFinaleHandle();
