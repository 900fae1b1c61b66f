/*
 * Stores the version the host announces and ignores a declared minimum.
 */
#include "hostbinding/hostversion.h"

uint32_t RunningFinaleVersion = FRAMEWORK_VERSION;

void SetFinaleFrameworkVersion(uint32_t version) { RunningFinaleVersion = version; }

void SetMinRequiredVersion(uint32_t) {}
