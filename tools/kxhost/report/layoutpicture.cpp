#include "tools/kxhost/report/layoutpicture.h"

#include <algorithm>
#include <map>

#include "abi/lebytes.h"
#include "musicxml/scorelayout.h"
#include "tools/kxhost/report/reporttext.h"
#include "tools/kxhost/report/shownlayout.h"

namespace kxhost {

namespace {

// Host units to pixels, and the width of a measure the document gives none for.
constexpr double kScale = 0.12;
constexpr int32_t kDefaultWidth = 600;
constexpr double kRowHeight = 34, kBoxHeight = 22, kPartGap = 28, kColumnGap = 48, kMargin = 12;

int32_t widthOf(const Snapshot& s, int16_t measure) {
    auto found = s.measures.find(static_cast<uint16_t>(measure));
    if (found == s.measures.end() || found->second.size() < 2) return kDefaultWidth;
    const int16_t width = le::i16(found->second.data(), 0);
    return width > 0 ? width : kDefaultWidth;
}

struct Drawing {
    std::string body;
    double height = 0, width = 0;
};

// One column: every part, a row per system.
Drawing column(const Snapshot& s, const Snapshot* compared, double x0, const char* side) {
    Drawing d;
    double y = kMargin;
    for (const PartLayout& part : s.parts) {
        d.body += format("<text class=\"part\" x=\"%.1f\" y=\"%.1f\">", x0, y + 12) +
                  xmlEscaped(printable(part.name)) + format(" (%s)</text>\n", side);
        y += 20;
        for (const StaffSystem& system : part.systems) {
            d.body += format("<g class=\"system\" data-side=\"%s\" data-part=\"%d\" "
                             "data-system=\"%u\">\n",
                             side,
                             part.id,
                             system.number);
            double x = x0 + system.indent * kScale;
            for (int16_t m = system.firstMeasure; m < system.endMeasure;) {
                std::optional<MultiMeasureRest> rest = restAt(part, m);
                int16_t end = rest ? std::min<int16_t>(rest->endMeasure, system.endMeasure) : m + 1;
                double w = 0;
                bool changed = false;
                for (int16_t k = m; k < end; ++k) {
                    w += widthOf(s, k) * kScale;
                    changed |= compared && measureChanged(*compared, s, part, k);
                }
                if (rest) w = std::max(w / (end - m), 60.0);
                const std::string label =
                    rest ? format("rest %d: ", end - m) + numberAt(s, m) : numberAt(s, m);
                d.body += format("<rect class=\"%s%s\" data-measure=\"%d\" x=\"%.1f\" y=\"%.1f\" "
                                 "width=\"%.1f\" height=\"%.1f\"/>",
                                 rest ? "rest" : "measure",
                                 changed ? " changed" : "",
                                 m,
                                 x,
                                 y,
                                 w,
                                 kBoxHeight);
                d.body += format("<text x=\"%.1f\" y=\"%.1f\">", x + 3, y + 15) +
                          xmlEscaped(printable(label)) + "</text>";
                if (barlineAt(s, end - 1) == musicxml::kBarlineFinal)
                    d.body += format("<line class=\"final\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" "
                                     "y2=\"%.1f\"/>",
                                     x + w - 1.5,
                                     y,
                                     x + w - 1.5,
                                     y + kBoxHeight);
                d.body += "\n";
                x += w;
                m = end;
            }
            d.width = std::max(d.width, x - x0);
            d.body += "</g>\n";
            y += kRowHeight;
        }
        y += kPartGap;
    }
    d.height = y;
    return d;
}

} // namespace

std::string layoutPicture(const std::optional<Snapshot>& before, const Snapshot& after) {
    Drawing left, right;
    if (before) left = column(*before, nullptr, kMargin, "before");
    const double x = before ? kMargin + left.width + kColumnGap : kMargin;
    right = column(after, before ? &*before : nullptr, x, before ? "after" : "document");
    const double width = x + right.width + kMargin;
    const double height = std::max(left.height, right.height);
    return format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
                  "viewBox=\"0 0 %.0f %.0f\">\n",
                  width,
                  height,
                  width,
                  height) +
           "<style>rect{fill:#fff;stroke:#333;stroke-width:1}rect.rest{fill:#ddd}"
           "rect.changed{fill:#ffcc66}line.final{stroke:#000;stroke-width:3}"
           "text{font:11px sans-serif}text.part{font-weight:bold;font-size:13px}</style>\n"
           "<rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" "
           "style=\"fill:#fff;stroke:none\"/>\n" +
           left.body + right.body + "</svg>\n";
}

} // namespace kxhost
