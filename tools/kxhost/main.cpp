#include <iostream>
#include <string>
#include <vector>

#include "tools/kxhost/kxhostmain.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <windows.h>

#include "simhost/system/widenames.h"

int main() {
    // Reports are diffed against the native build's: the same bytes, "\n" endings.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // The narrow arguments hold only what the code page can spell; the wide
    // ones are the names as typed, which kxhost holds as UTF-8.
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 0; wide && i < count; ++i) arguments.push_back(sim::toUtf8(wide[i]));
    LocalFree(wide);
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    return kxhost::kxhostMain(static_cast<int32_t>(argv.size()), argv.data(), std::cout, std::cerr);
}
#else
int main(int argc, char** argv) { return kxhost::kxhostMain(argc, argv, std::cout, std::cerr); }
#endif
