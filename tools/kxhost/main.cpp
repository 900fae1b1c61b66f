#include <iostream>

#include "tools/kxhost/kxhostmain.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#endif

int main(int argc, char** argv) {
#if defined(_WIN32)
    // Reports are diffed against the native build's: the same bytes, "\n" endings.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    return kxhost::kxhostMain(argc, argv, std::cout, std::cerr);
}
