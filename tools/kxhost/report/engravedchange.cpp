#include "tools/kxhost/report/engravedchange.h"

#include <algorithm>
#include <pugixml.hpp>
#include <sstream>

#include "musicxml/score.h"
#include "tools/kxhost/failure.h"
#include "tools/kxhost/report/engraving.h"

namespace kxhost {

namespace {

// The score's text with each measure of its first part named by its place,
// which Verovio takes for the measure's id on the page.
std::string
withMeasureIds(const std::string& text, const std::string& name, const std::string& prefix) {
    try {
        musicxml::Score score = musicxml::Score::parse(text, name);
        int32_t n = 0;
        for (pugi::xml_node measure : score.measures(0)) {
            pugi::xml_attribute id = measure.attribute("id");
            if (!id) id = measure.append_attribute("id");
            id = (prefix + std::to_string(++n)).c_str();
        }
        std::ostringstream out;
        score.xml().save(out, "", pugi::format_raw);
        return out.str();
    } catch (const musicxml::ScoreError& e) {
        throw inputError(e.what());
    }
}

// The measure a data-id names, 0 for another id.
int32_t measureOf(const char* dataId, const std::string& prefix) {
    const std::string id = dataId;
    if (id.rfind(prefix, 0) != 0) return 0;
    const std::string n = id.substr(prefix.size());
    return !n.empty() && n.find_first_not_of("0123456789") == std::string::npos && n.size() < 7
               ? std::stoi(n)
               : 0;
}

struct Page {
    pugi::xml_document svg;
    std::vector<pugi::xml_node> measures; // in order, with measureNumbers
    std::vector<int32_t> measureNumbers;
};

// Where a measure is drawn: itself, or the multimeasure rest that holds it,
// the last measure drawn before it.
int32_t drawnAs(int32_t measure, const std::vector<int32_t>& drawn) {
    auto after = std::upper_bound(drawn.begin(), drawn.end(), measure);
    return after == drawn.begin() ? 0 : *(after - 1);
}

std::vector<EngravedPage> engraveSide(const std::string& text,
                                      const std::string& name,
                                      const std::string& side,
                                      const std::vector<int32_t>& measures,
                                      const std::set<int32_t>& changed) {
    const std::string prefix = side + "-measure-";
    const std::vector<std::string> svgs =
        verovioPages(withMeasureIds(text, name, prefix), name, side + "-");
    std::vector<Page> pages(svgs.size());
    std::vector<int32_t> drawn;
    for (size_t p = 0; p < svgs.size(); ++p) {
        if (!pages[p].svg.load_string(svgs[p].c_str()))
            throw inputError(name + ": Verovio's page " + std::to_string(p + 1) + " is no SVG");
        for (pugi::xpath_node g : pages[p].svg.select_nodes("//*[@data-class='measure']")) {
            const int32_t n = measureOf(g.node().attribute("data-id").value(), prefix);
            if (n == 0) continue;
            pages[p].measures.push_back(g.node());
            pages[p].measureNumbers.push_back(n);
            drawn.push_back(n);
        }
    }
    std::sort(drawn.begin(), drawn.end());
    std::set<int32_t> marked, wanted;
    for (int32_t m : measures) wanted.insert({drawnAs(m, drawn), drawnAs(m - 1, drawn)});
    for (int32_t m : changed) marked.insert(drawnAs(m, drawn));

    std::vector<EngravedPage> kept;
    for (size_t p = 0; p < pages.size(); ++p) {
        const std::vector<int32_t>& numbers = pages[p].measureNumbers;
        if (std::none_of(
                numbers.begin(), numbers.end(), [&](int32_t n) { return wanted.count(n); }))
            continue;
        EngravedPage page;
        page.number = static_cast<int32_t>(p + 1);
        page.measures = numbers;
        for (size_t i = 0; i < numbers.size(); ++i) {
            if (!marked.count(numbers[i])) continue;
            pugi::xml_node g = pages[p].measures[i];
            pugi::xml_attribute cls = g.attribute("class");
            if (!cls) cls = g.append_attribute("class");
            cls = (std::string(cls.value()) + " changed").c_str();
            page.marked.push_back(numbers[i]);
        }
        std::ostringstream out;
        pages[p].svg.document_element().print(out, "", pugi::format_raw);
        page.svg = out.str();
        kept.push_back(std::move(page));
    }
    return kept;
}

} // namespace

EngravedChange engraveChange(const std::string& before,
                             const std::string& after,
                             const std::string& name,
                             const std::vector<int32_t>& measures,
                             const std::set<int32_t>& changed) {
    EngravedChange change;
    change.before = engraveSide(before, name, "before", measures, changed);
    change.after = engraveSide(after, name, "after", measures, changed);
    return change;
}

} // namespace kxhost
