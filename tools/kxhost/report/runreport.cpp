#include "tools/kxhost/report/runreport.h"

#include <filesystem>
#include <set>
#include <sstream>

#include "musicxml/scorelayout.h"
#include "tools/kxhost/report/comparison.h"
#include "tools/kxhost/report/engravedchange.h"
#include "tools/kxhost/report/flagwords.h"
#include "tools/kxhost/report/layoutpicture.h"
#include "tools/kxhost/report/shownlayout.h"
#include "tools/kxhost/report/reporttext.h"

namespace kxhost {

namespace {

// "a", "a and b", "a, b and c".
std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (size_t i = 0; i < words.size(); ++i)
        out += (i == 0 ? "" : i + 1 == words.size() ? " and " : ", ") + words[i];
    return out;
}

// "a, b, c": the parts of one statement.
std::string listed(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& word : words) out += (out.empty() ? "" : ", ") + word;
    return out;
}

std::string partName(const PartLayout& part) {
    return part.id == 0 ? "the score" : printable(part.name);
}

std::string measureList(const std::vector<int32_t>& measures) {
    std::vector<std::string> words;
    for (int32_t m : measures) words.push_back(std::to_string(m));
    return joined(words);
}

std::string marksAt(const Snapshot& s, int32_t measure) {
    auto record = s.measures.find(static_cast<uint16_t>(measure));
    if (record == s.measures.end()) return "no record";
    const std::optional<MeasureFlags> flags = readMeasureFlags(record->second);
    return flags ? flagWords(*flags) : "unreadable";
}

// "measure 14", "measures 14 and 30": the first measures of the selections.
std::string startsText(const RunOutcome& run) {
    std::vector<int32_t> starts;
    for (const Invocation& call : run.invocations) starts.push_back(call.measures.first);
    return (starts.size() == 1 ? "measure " : "measures ") + measureList(starts);
}

std::string selectionText(Range r) { return format("measures %d to %d", r.first, r.last); }

// The command, its selections, and the parts of the score.
std::string introduction(const RunOutcome& run) {
    std::string html = "<p>&#8220;" + xmlEscaped(printable(run.itemName)) +
                       format("&#8221; (menu item %d) ran ", run.item);
    if (run.invocations.size() == 1) {
        html += "on " + selectionText(run.invocations.front().measures);
    } else {
        std::vector<std::string> selections;
        for (const Invocation& call : run.invocations)
            selections.push_back(selectionText(call.measures));
        std::string all;
        for (const std::string& s : selections) all += (all.empty() ? "" : "; ") + s;
        html += "once on each selection in turn (" + all + ")";
    }
    html += format(", staff slots %d to %d, with ", run.slots.first, run.slots.last) +
            (run.part == 0 ? std::string("the score") : format("part %d", run.part)) + " current.";
    std::vector<std::string> linked;
    for (const PartLayout& part : run.after.parts)
        if (part.id != 0) linked.push_back(xmlEscaped(partName(part)));
    html +=
        format(" The score has %zu linked part%s", linked.size(), linked.size() == 1 ? "" : "s");
    return html + (linked.empty() ? ".</p>\n" : ": " + joined(linked) + ".</p>\n");
}

// What the document shows at the first measure M of one selection, in words,
// from the snapshots before the first call and after the last.
std::string whatOneCallDid(const RunOutcome& run, const Invocation& call, int32_t changedRows) {
    const int16_t m = call.measures.first;
    const Snapshot &before = run.before, &after = run.after;
    std::string html;
    if (run.invocations.size() > 1)
        html += format("<h3>Measures %d to %d</h3>\n", call.measures.first, call.measures.last);
    if (call.result == 0) {
        html += "<p class=\"verdict\">Nothing was done: the plug-in answered 0 (" +
                xmlEscaped(call.refusal) + ").</p>\n";
    } else {
        std::vector<std::string> newSystem, restsCut;
        bool everyPartStartsThere = !after.parts.empty();
        for (const PartLayout& part : after.parts) {
            const PartLayout* old = partWithId(before, part.id);
            everyPartStartsThere &= startsSystem(part, m);
            if (startsSystem(part, m) && !(old && startsSystem(*old, m)))
                newSystem.push_back(xmlEscaped(partName(part)));
            const std::optional<MultiMeasureRest> was = old ? restAt(*old, m) : std::nullopt;
            const std::optional<MultiMeasureRest> now = restAt(part, m);
            if (was && was->firstMeasure < m && !(now && now->firstMeasure < m))
                restsCut.push_back(xmlEscaped(partName(part)));
        }
        const std::string numberBefore = numberAt(before, m), numberAfter = numberAt(after, m);
        const bool finalBarline = m > 1 && barlineAt(after, m - 1) == musicxml::kBarlineFinal &&
                                  barlineAt(before, m - 1) != musicxml::kBarlineFinal;
        std::vector<std::string> summary;
        if (everyPartStartsThere && !newSystem.empty()) summary.push_back("new system");
        if (numberAfter != numberBefore)
            summary.push_back("numbering from " + xmlEscaped(numberAfter));
        if (finalBarline) summary.push_back(format("final barline at measure %d", m - 1));
        html += "<p class=\"verdict\">";
        if (everyPartStartsThere && numberAfter == "1")
            html += format("A new piece starts at measure %d: ", m) + listed(summary) + ".";
        else if (changedRows > 0 && run.invocations.size() == 1)
            html += format("The plug-in answered 1 and changed %d row%s of the table below.",
                           changedRows,
                           changedRows == 1 ? "" : "s");
        else if (changedRows > 0)
            html += "The plug-in answered 1.";
        else
            html += "The plug-in answered 1 and changed nothing that the report shows.";
        html += "</p>\n<ul>\n";
        if (!newSystem.empty())
            html += format("<li>A new system starts at measure %d in ", m) + joined(newSystem) +
                    ".</li>\n";
        if (numberAfter != numberBefore)
            html += format("<li>Measure %d shows the number ", m) + xmlEscaped(numberAfter) +
                    " (it showed " + xmlEscaped(numberBefore) + ").</li>\n";
        if (m > 1)
            html +=
                format("<li>Measure %d: ", m - 1) + xmlEscaped(marksAt(after, m - 1)) + ".</li>\n";
        html += format("<li>Measure %d: ", m) + xmlEscaped(marksAt(after, m)) + ".</li>\n";
        if (!restsCut.empty())
            html += format("<li>The multimeasure rest across measure %d is cut there in ", m) +
                    joined(restsCut) + ".</li>\n";
        html += "</ul>\n";
    }
    for (const std::string& alert : call.alerts)
        html += "<p class=\"alert\">The plug-in showed the message &#8220;" +
                xmlEscaped(printable(alert)) + "&#8221;.</p>\n";
    return html;
}

std::string
whatWasDone(const RunOutcome& run, const std::vector<std::string>& preface, int32_t changedRows) {
    std::string html;
    for (const std::string& line : preface) html += "<p>" + xmlEscaped(line) + "</p>\n";
    html += introduction(run);
    for (const Invocation& call : run.invocations) html += whatOneCallDid(run, call, changedRows);
    return html;
}

struct RunReport {
    std::string score; // the score's file, as the command line named it
    const RunOutcome* run = nullptr;
    EngravedChange engraving;
    std::string layoutPicture; // SVG: every part's systems, before and after
    std::string comparison;    // the side-by-side table, plain text
    int32_t changedRows = 0;   // the rows of that table that differ
    std::vector<std::string> preface;
};

std::string labelled(const std::string& svg, const std::string& label) {
    if (svg.rfind("<svg", 0) != 0) return svg;
    return "<svg role=\"img\" aria-label=\"" + xmlEscaped(label) + "\"" + svg.substr(4);
}

std::string side(const char* title, const std::vector<EngravedPage>& pages) {
    std::string html = format("<div class=\"side\" data-side=\"%s\">\n<h3>%s</h3>\n",
                              title[0] == 'B' ? "before" : "after",
                              title);
    for (const EngravedPage& page : pages) {
        std::string label = format("%s, page %d: measures %d to %d",
                                   title,
                                   page.number,
                                   page.measures.front(),
                                   page.measures.back());
        if (!page.marked.empty()) label += "; changed: " + measureList(page.marked);
        html += "<figure class=\"page\">\n" + labelled(page.svg, label) +
                format("\n<figcaption>Page %d", page.number);
        if (!page.marked.empty()) html += "; changed: " + measureList(page.marked);
        html += "</figcaption>\n</figure>\n";
    }
    return html + "</div>\n";
}

constexpr const char* kStyle = R"(
:root { color-scheme: light; }
* { box-sizing: border-box; }
body { margin: 0 auto; max-width: 1500px; padding: 0 1rem 2rem; color: #1b1b1b;
  background: #fff; font: 1rem/1.5 system-ui, -apple-system, "Segoe UI", sans-serif; }
header { border-bottom: 2px solid #1b1b1b; margin-bottom: 1rem; }
h1 { font-size: 1.6rem; line-height: 1.25; margin: 1rem 0 0.25rem; }
h2 { font-size: 1.3rem; margin: 2rem 0 0.5rem; }
h3 { font-size: 1.1rem; margin: 0.5rem 0; }
.score { margin: 0 0 0.75rem; color: #444; overflow-wrap: anywhere; }
.verdict { font-weight: 600; font-size: 1.1rem; }
.alert { border-left: 4px solid #b45309; padding-left: 0.5rem; }
.pair { display: grid; grid-template-columns: 1fr 1fr; gap: 1.5rem; }
.page { margin: 0 0 1rem; }
.page svg { display: block; width: 100%; height: auto; border: 1px solid #bbb; background: #fff; }
.page figcaption { font-size: 0.9rem; color: #444; }
.page g.measure.changed { color: #c2410c; fill: #c2410c; }
.key { display: inline-block; width: 1em; height: 1em; vertical-align: -0.15em;
  background: #c2410c; }
.scroll { overflow-x: auto; border: 1px solid #ddd; }
pre { overflow-x: auto; font-size: 0.8rem; line-height: 1.35; background: #f6f6f6; padding: 0.5rem; }
@media (max-width: 800px) {
  .pair { grid-template-columns: 1fr; }
  h1 { font-size: 1.35rem; }
}
@media print {
  body { max-width: none; padding: 0; font-size: 10pt; }
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  .pair { grid-template-columns: 1fr 1fr; }
  .page, .scroll { break-inside: avoid; }
  .scroll { overflow: visible; border: none; }
  .scroll svg { max-width: 100%; height: auto; }
  pre { white-space: pre-wrap; font-size: 7pt; background: none; }
  h2 { break-after: avoid; }
}
)";

std::string runReportHtml(const RunReport& report) {
    const RunOutcome& run = *report.run;
    const std::string scoreName = std::filesystem::path(report.score).filename().string();
    const std::string title = printable(run.itemName) + " at " + startsText(run);
    // Well-formed XML as well as HTML, so that scripts and tests can read it
    // with any XML reader.
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n"
                       // Whatever a score's texts hold, the page fetches and runs nothing.
                       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                       "'none'; style-src 'unsafe-inline'; img-src data:\"/>\n";
    html += "<title>" + xmlEscaped(title + " - " + scoreName) + "</title>\n<style>" + kStyle +
            "</style>\n</head>\n<body>\n<header>\n<h1>" + xmlEscaped(title) + "</h1>\n" +
            "<p class=\"score\">KX Rar Aveda, run on " + xmlEscaped(report.score) +
            "</p>\n</header>\n<main>\n";

    html += "<section aria-labelledby=\"done\">\n<h2 id=\"done\">What was done</h2>\n" +
            whatWasDone(run, report.preface, report.changedRows) + "</section>\n";

    std::string starts;
    for (const Invocation& call : run.invocations)
        starts += (starts.empty() ? "" : " ") + std::to_string(call.measures.first);
    html += "<section aria-labelledby=\"engraving\" data-measures=\"" + starts +
            "\">\n<h2 id=\"engraving\">The engraving around " + startsText(run) + "</h2>\n";
    std::vector<int32_t> marked;
    for (const EngravedPage& page : report.engraving.after)
        marked.insert(marked.end(), page.marked.begin(), page.marked.end());
    html += std::string("<p>The pages that hold ") +
            (run.invocations.size() == 1 ? "the measure and the one before it"
                                         : "each of the measures and the one before it") +
            ", engraved by Verovio with the score's own breaks and measure numbers.";
    html += marked.empty()
                ? " No measure on them changed its layout."
                : " <span class=\"key\" aria-hidden=\"true\"></span> Measures whose layout "
                  "changed are drawn in orange: " +
                      measureList(marked) + ".";
    html += "</p>\n<div class=\"pair\">\n" + side("Before", report.engraving.before) +
            side("After", report.engraving.after) + "</div>\n</section>\n";

    html += "<section aria-labelledby=\"layout\">\n<h2 id=\"layout\">Every part's systems</h2>\n"
            "<p>Each part as rows of measure boxes, one row per system, starting at the "
            "system's indent and labelled with the number shown there; grey boxes are "
            "multimeasure rests, a thick right edge is a final barline. Before on the left, "
            "after on the right, measures that changed in orange.</p>\n"
            "<div class=\"scroll\">\n" +
            labelled(report.layoutPicture, "Every part's systems, before and after") +
            "</div>\n</section>\n";

    html += "<section aria-labelledby=\"table\">\n<h2 id=\"table\">Before and after, side by "
            "side</h2>\n<p>What the command line printed: rows marked * changed, + new, "
            "- gone.</p>\n<pre>" +
            xmlEscaped(report.comparison) + "</pre>\n</section>\n";
    return html + "</main>\n</body>\n</html>\n";
}

// The selections of the calls, in order.
std::vector<Range> selectionsOf(const RunOutcome& run) {
    std::vector<Range> selections;
    for (const Invocation& call : run.invocations) selections.push_back(call.measures);
    return selections;
}

} // namespace

std::set<int32_t> changedScoreMeasures(const RunOutcome& run) {
    std::set<int32_t> changed;
    const PartLayout* score = partWithId(run.after, 0);
    if (!score) return changed;
    for (const StaffSystem& system : score->systems)
        for (int16_t m = system.firstMeasure; m < system.endMeasure; ++m)
            if (measureChanged(run.before, run.after, *score, m)) changed.insert(m);
    return changed;
}

std::string whatWasDone(const RunOutcome& run) {
    std::ostringstream table;
    return whatWasDone(
        run, {}, printComparison(run.before, run.after, selectionsOf(run), false, table));
}

std::string runReport(const std::string& score,
                      const std::string& before,
                      const std::string& after,
                      const RunOutcome& run,
                      const std::vector<std::string>& preface) {
    RunReport report;
    report.score = score;
    report.run = &run;
    report.preface = preface;
    std::vector<int32_t> starts;
    for (const Invocation& call : run.invocations) starts.push_back(call.measures.first);
    const std::vector<Range> selections = selectionsOf(run);
    report.engraving = engraveChange(before, after, score, starts, changedScoreMeasures(run));
    report.layoutPicture = layoutPicture(run.before, run.after);
    std::ostringstream table;
    report.changedRows = printComparison(run.before, run.after, selections, false, table);
    report.comparison = table.str();
    return runReportHtml(report);
}

} // namespace kxhost
