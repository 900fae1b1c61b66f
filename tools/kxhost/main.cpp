#include <iostream>

#include "tools/kxhost/kxhostmain.h"

int main(int argc, char** argv) { return kxhost::kxhostMain(argc, argv, std::cout, std::cerr); }
