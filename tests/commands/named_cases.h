// Tables of cases name each row; a failing row is reported by that name
// rather than as a dump of its bytes. The case tables live in each file's
// unnamed namespace, so the printer goes there too, where lookup finds it.
#pragma once

#include <ostream>

namespace cmdtest {
namespace {

template <typename Case>
auto operator<<(std::ostream& os, const Case& row) -> decltype(row.name, os) {
    return os << row.name;
}

} // namespace
} // namespace cmdtest
