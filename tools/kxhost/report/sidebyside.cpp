#include "tools/kxhost/report/sidebyside.h"

#include "tools/kxhost/report/reporttext.h"

namespace kxhost {

namespace {

constexpr size_t kColumn = 46;

} // namespace

void SideBySide::row(const std::optional<std::string>& before,
                     const std::optional<std::string>& after) {
    char marker = before == after ? ' ' : !before ? '+' : !after ? '-' : '*';
    rows_.push_back({before.value_or("-"), after.value_or("-"), marker});
}

int32_t SideBySide::changedRows() const {
    int32_t n = 0;
    for (const Row& r : rows_) n += r.marker != ' ' ? 1 : 0;
    return n;
}

void SideBySide::print(std::ostream& out) const {
    out << padded(title_ + ": before", kColumn + 2) << " | after\n";
    if (rows_.empty()) out << "  (none)\n";
    for (const Row& r : rows_) {
        std::string line = std::string(1, r.marker) + " " + padded(r.before, kColumn) + " | " +
                           fitted(r.after, kColumn);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out << line << "\n";
    }
}

} // namespace kxhost
