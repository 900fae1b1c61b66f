#include "bench/generatedscore.h"

namespace bench {

std::string generatedScore(int32_t parts, int32_t measures) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise version=\"4.0\">\n"
        "  <part-list>\n";
    for (int32_t p = 1; p <= parts; ++p)
        text += "    <score-part id=\"P" + std::to_string(p) + "\"><part-name>Part " +
                std::to_string(p) + "</part-name></score-part>\n";
    text += "  </part-list>\n";
    for (int32_t p = 1; p <= parts; ++p) {
        text += "  <part id=\"P" + std::to_string(p) + "\">\n";
        for (int32_t m = 1; m <= measures; ++m) {
            text += "    <measure number=\"" + std::to_string(m) + "\" width=\"200\">\n";
            if (m % 4 == 1 && m > 1) text += "      <print new-system=\"yes\"/>\n";
            text += "      <note><rest measure=\"yes\"/><duration>4</duration></note>\n    "
                    "</measure>\n";
        }
        text += "  </part>\n";
    }
    return text + "</score-partwise>\n";
}

} // namespace bench
