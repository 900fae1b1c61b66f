// The binding layer as the framework and the plug-in see it: the host's
// functions by their own names, the version handshake and the host module.
#pragma once

#include "hostbinding/hostfunctions.h"
#include "hostbinding/hostmodule.h"
#include "hostbinding/hostversion.h"
