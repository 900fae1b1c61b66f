// The version handshake between the host and the plug-in.
#pragma once

#include <cstdint>

// The version the framework's own host calls and record layouts are written for.
constexpr uint32_t FRAMEWORK_VERSION = 0x0F000200;

// The version the running host announced; FRAMEWORK_VERSION until it does.
// Written only by SetFinaleFrameworkVersion.
extern uint32_t RunningFinaleVersion;

// Keeps the host's announced version as it is, without check or clamp.
void SetFinaleFrameworkVersion(uint32_t version);
// Kept for plug-ins that declare a minimum; the layer asks for none.
void SetMinRequiredVersion(uint32_t version);
