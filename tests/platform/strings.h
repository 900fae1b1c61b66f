// The string resources of the platform suite's executable: a Windows string
// table (strings.rc) there, the script's table (posix) here.
#pragma once

#define KX_STRING_GREETING 101
#define KX_STRING_GREETING_TEXT "Resource text"
#define KX_STRING_MISSING 102
