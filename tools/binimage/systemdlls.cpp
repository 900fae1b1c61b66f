/*
 * Answers whether a module name is in a fixed lower-case list by looking up a lower-cased copy of
 * it.
 */
#include "tools/binimage/systemdlls.h"

#include <algorithm>
#include <cctype>
#include <set>

bool IsSystemDll(const std::string& name) {
    static const std::set<std::string> system = {"kernel32.dll",
                                                 "user32.dll",
                                                 "msvcrt.dll",
                                                 "advapi32.dll",
                                                 "ntdll.dll",
                                                 "gdi32.dll",
                                                 "shell32.dll"};
    std::string lower = name;
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char above 0x7F can be.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        return static_cast<char>(std::tolower(c));
    });
    return system.count(lower) == 1;
}
