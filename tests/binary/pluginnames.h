// The six export names for the binary suites; the list itself is part of the
// host/plug-in contract.
#pragma once

#include "abi/entrypointnames.h"
