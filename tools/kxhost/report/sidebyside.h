// A section of the report: what was before on the left, what is after on the
// right, one row per thing. A row that differs is marked: '+' for a thing that
// is new, '-' for one that is gone, '*' for one that changed.
//
// Output is plain ASCII in fixed columns, at most 100 characters a line, so a
// terminal shows it aligned and a check can diff it.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kxhost {

class SideBySide {
public:
    explicit SideBySide(std::string title) : title_(std::move(title)) {}

    // A missing side (the thing did not exist then) shows as "-".
    void row(const std::optional<std::string>& before, const std::optional<std::string>& after);

    // The number of rows whose two sides differ.
    int32_t changedRows() const;

    void print(std::ostream& out) const;

private:
    struct Row {
        std::string before, after;
        char marker; // ' ' when both sides are the same
    };
    std::string title_;
    std::vector<Row> rows_;
};

} // namespace kxhost
