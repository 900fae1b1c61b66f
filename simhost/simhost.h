// Control interface of the substitute host, for tests and the command-line host.
//
// The host side of the plug-in contract lives in the FX_ exports; this header is
// how a test sets up the documents behind them and reads back what the plug-in
// did. Everything works on one process-wide host; nothing here is thread safe,
// because the plug-in calls its host on one thread only.
//
// One header per part of it lives in simhost/control/; this one gathers them all.
#pragma once

#include "simhost/control/documents.h"
#include "simhost/control/window.h"
#include "simhost/control/records.h"
#include "simhost/control/parts.h"
#include "simhost/control/regions.h"
#include "simhost/control/entries.h"
#include "simhost/control/files.h"
#include "simhost/control/calltrace.h"
#include "simhost/control/edits.h"
#include "simhost/control/hooks.h"
