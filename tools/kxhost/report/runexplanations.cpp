#include "tools/kxhost/report/runexplanations.h"

namespace kxhost {

std::string refusalReason(const std::string& itemShortName, Range measures) {
    if (itemShortName == "Start Rar Aveda" && measures.first == 1)
        return "a new piece cannot start at the first measure; select from measure 2 on";
    return "the plug-in did nothing and gave no reason";
}

} // namespace kxhost
