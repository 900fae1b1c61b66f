#include "musicxml/exportscore.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>

#include "musicxml/elementorder.h"
#include "musicxml/scoreencoding.h"

namespace musicxml {

namespace {

bool isSpace(pugi::xml_node node) {
    if (node.type() != pugi::node_pcdata) return false;
    const char* text = node.value();
    return std::strspn(text, " \t\r\n") == std::strlen(text);
}

// New children take the indentation of their neighbours, so a rewritten measure
// still reads like the rest of the file.
pugi::xml_node insertBefore(pugi::xml_node parent, const char* name, pugi::xml_node next) {
    if (!next) {
        pugi::xml_node last = parent.last_child();
        if (isSpace(last)) {
            pugi::xml_node element = parent.insert_child_before(name, last);
            pugi::xml_node before = last.previous_sibling().previous_sibling();
            if (before && isSpace(before.previous_sibling()))
                parent.insert_copy_before(before.previous_sibling(), element);
            return element;
        }
        return parent.append_child(name);
    }
    pugi::xml_node element = parent.insert_child_before(name, next);
    if (isSpace(element.previous_sibling()))
        parent.insert_copy_before(element.previous_sibling(), next);
    return element;
}

pugi::xml_node firstElement(pugi::xml_node parent) {
    for (pugi::xml_node c : parent.children())
        if (c.type() == pugi::node_element) return c;
    return {};
}

// The child `name` of `parent`, made where `order` puts it when there is none.
pugi::xml_node
childInOrder(pugi::xml_node parent, const char* name, const std::vector<std::string>& order) {
    if (pugi::xml_node found = parent.child(name)) return found;
    const auto rank = std::find(order.begin(), order.end(), name) - order.begin();
    for (pugi::xml_node c : parent.children()) {
        if (c.type() != pugi::node_element) continue;
        const auto at = std::find(order.begin(), order.end(), c.name()) - order.begin();
        if (at > rank) return insertBefore(parent, name, c);
    }
    return insertBefore(parent, name, {});
}

void removeWithSpace(pugi::xml_node node) {
    pugi::xml_node parent = node.parent();
    if (isSpace(node.previous_sibling())) parent.remove_child(node.previous_sibling());
    parent.remove_child(node);
}

bool hasElements(pugi::xml_node node) { return static_cast<bool>(firstElement(node)); }

void setText(pugi::xml_node element, const std::string& text) { element.text().set(text.c_str()); }

void setAttribute(pugi::xml_node element, const char* name, const std::string& value) {
    pugi::xml_attribute a = element.attribute(name);
    if (!a) a = element.append_attribute(name);
    a.set_value(value.c_str());
}

bool states(pugi::xml_node measure, const char* name) {
    for (pugi::xml_node a : measure.children("attributes"))
        if (a.child(name)) return true;
    return false;
}

struct MeasureEditor {
    pugi::xml_node measure;
    double unitsPerTenth;
    double rightMargin;
    // System 1's indent, and how the file writes it.
    int16_t firstIndent;
    const std::string& firstIndentText;

    pugi::xml_node print() {
        if (pugi::xml_node p = measure.child("print")) return p;
        return insertBefore(measure, "print", firstElement(measure));
    }

    // The attributes at the start of the measure, made after its print when the
    // measure starts with notes.
    pugi::xml_node attributes() {
        for (pugi::xml_node c : measure.children()) {
            if (c.type() != pugi::node_element) continue;
            if (std::strcmp(c.name(), "attributes") == 0) return c;
            if (std::strcmp(c.name(), "print") != 0) return insertBefore(measure, "attributes", c);
        }
        return insertBefore(measure, "attributes", {});
    }

    void setSystemStart(bool start) {
        if (start) {
            setAttribute(print(), "new-system", "yes");
            return;
        }
        // A measure is read by its first print, and dropping an emptied one
        // brings the next forward: every print of the measure loses its break.
        for (pugi::xml_node p = measure.child("print"); p;) {
            const pugi::xml_node next = p.next_sibling("print");
            p.remove_attribute("new-system");
            p.remove_attribute("new-page");
            if (!p.first_attribute() && !hasElements(p)) removeWithSpace(p);
            p = next;
        }
    }

    // The print that sets the measure's margins, else its first.
    pugi::xml_node marginPrint() {
        for (pugi::xml_node p : measure.children("print"))
            if (p.child("system-layout").child("system-margins").child("left-margin")) return p;
        return print();
    }

    void setIndent(int16_t units) {
        pugi::xml_node layout = childInOrder(marginPrint(), "system-layout", kPrintOrder);
        pugi::xml_node margins = layout.child("system-margins");
        if (!margins) margins = insertBefore(layout, "system-margins", firstElement(layout));
        pugi::xml_node left = margins.child("left-margin");
        if (!left) left = insertBefore(margins, "left-margin", firstElement(margins));
        // System 1's indent is written as system 1 writes it: the same units
        // may come from other tenths than the ones rounded here.
        const bool likeFirst = units == firstIndent && !firstIndentText.empty();
        setText(left, likeFirst ? firstIndentText : tenths(units / unitsPerTenth));
        if (!margins.child("right-margin"))
            setText(insertBefore(margins, "right-margin", {}), tenths(rightMargin));
    }

    static std::string tenths(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", value);
        return text;
    }

    void setNumber(const std::string& number) {
        setAttribute(measure, measure.attribute("text") ? "text" : "number", number);
    }

    void setBarline(int16_t style, bool left) {
        pugi::xml_node bar;
        for (pugi::xml_node b : measure.children("barline")) {
            const std::string location = b.attribute("location").as_string("right");
            if ((location == "left") == left && location != "middle") bar = b;
        }
        if (!bar) {
            pugi::xml_node next;
            if (left) {
                for (pugi::xml_node c : measure.children()) {
                    if (c.type() != pugi::node_element) continue;
                    if (std::strcmp(c.name(), "print") != 0 &&
                        std::strcmp(c.name(), "attributes") != 0) {
                        next = c;
                        break;
                    }
                }
            }
            bar = insertBefore(measure, "barline", next);
            setAttribute(bar, "location", left ? "left" : "right");
        }
        pugi::xml_node barStyle = bar.child("bar-style");
        if (!barStyle) barStyle = insertBefore(bar, "bar-style", firstElement(bar));
        // Styles 7 to 15 fit the record's field but no host draws them.
        const char* name = barStyleName(style);
        setText(barStyle, *name ? name : barStyleName(kBarlineRegular));
    }

    // The signatures in force stated again here, shown where `show` says so:
    // those the measure hides, else copies of the ones before it.
    void restate(const std::vector<pugi::xml_node>& signatures, bool show) {
        if (signatures.empty()) return;
        const char* name = signatures.front().name();
        bool stated = false;
        for (pugi::xml_node a : measure.children("attributes")) {
            for (pugi::xml_node s : a.children(name)) {
                stated = true;
                if (show) s.remove_attribute("print-object");
            }
        }
        if (stated) return;
        pugi::xml_node into = attributes();
        // A stand-in marks where the signatures go, then gives way to them.
        pugi::xml_node place = childInOrder(into, name, kAttributesOrder);
        for (pugi::xml_node s : signatures) {
            pugi::xml_node copy = into.insert_copy_before(s, place);
            if (show) copy.remove_attribute("print-object");
        }
        into.remove_child(place);
    }

    void showFullName(const std::string& name) {
        if (name.empty()) return;
        pugi::xml_node display = childInOrder(print(), "part-name-display", kPrintOrder);
        setText(display.child("display-text") ? display.child("display-text")
                                              : display.append_child("display-text"),
                name);
    }

    void setRest(int16_t length) {
        for (pugi::xml_node a : measure.children("attributes")) {
            pugi::xml_node style = a.child("measure-style");
            pugi::xml_node rest = style.child("multiple-rest");
            if (!rest) continue;
            if (length > 0) {
                setText(rest, std::to_string(length));
                return;
            }
            removeWithSpace(rest);
            if (!hasElements(style)) removeWithSpace(style);
            if (!hasElements(a)) removeWithSpace(a);
            return;
        }
        if (length == 0) return;
        pugi::xml_node style = childInOrder(attributes(), "measure-style", kAttributesOrder);
        setText(style.append_child("multiple-rest"), std::to_string(length));
    }
};

// The end of an element's text in the original file: past its end tag, or past
// the start tag of an empty one.
// Where an element's text ends: just after its end tag. Every byte of the
// score belongs to a node of the tree (whitespace, comments and all), so
// between the element's last descendant and the node that follows it in the
// document there are only end tags; the element's own is the last "</name"
// before that node. (Searching forward would stop at an end tag written
// inside a comment, or at the end of a nested element of the same name.)
size_t elementEnd(const std::string& text, const pugi::xml_node& element, const char* name) {
    const auto start = static_cast<size_t>(element.offset_debug() - 1);
    char quote = 0;
    size_t i = start;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            break;
        }
    }
    if (i < text.size() && text[i - 1] == '/') return i + 1;
    pugi::xml_node holder = element;
    while (holder && !holder.next_sibling()) holder = holder.parent();
    size_t bound = text.size();
    if (holder && holder.next_sibling().offset_debug() >= 0)
        bound = static_cast<size_t>(holder.next_sibling().offset_debug());
    // "</measure" also begins "</measure-style>".
    const std::string endTag = std::string("</") + name;
    size_t close = text.rfind(endTag, bound);
    while (close != std::string::npos && close > i &&
           std::strchr("> \t\r\n", text[close + endTag.size()]) == nullptr)
        close = close == 0 ? std::string::npos : text.rfind(endTag, close - 1);
    return text.find('>', close) + 1;
}

// The first line break in text[start, end): "\n", "\r\n" or "\r"; "" for none.
// Each bound search stops at the end of the range, so asking this of every
// measure reads each measure once, not the rest of the file.
std::string lineBreakIn(const std::string& text, size_t start, size_t end) {
    end = std::min(end, text.size());
    if (start >= end) return "";
    const char* from = text.data() + start;
    const auto* lf = static_cast<const char*>(std::memchr(from, '\n', end - start));
    const size_t before = lf ? static_cast<size_t>(lf - from) : end - start;
    const auto* cr = static_cast<const char*>(std::memchr(from, '\r', before));
    if (!cr) return lf ? "\n" : "";
    const size_t at = start + static_cast<size_t>(cr - from);
    return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
}

// What pugixml writes, appended to a text: an output stream made for each
// rewritten measure would cost more than printing the measure.
class TextWriter : public pugi::xml_writer {
public:
    explicit TextWriter(std::string& text) : text_(text) {}
    void write(const void* data, size_t size) override {
        text_.append(static_cast<const char*>(data), size);
    }

private:
    std::string& text_;
};

void withLineBreaks(const std::string& text, const std::string& lineBreak, std::string& out) {
    if (lineBreak.empty() || lineBreak == "\n") {
        out += text;
        return;
    }
    for (const char c : text) {
        if (c == '\n')
            out += lineBreak;
        else
            out += c;
    }
}

} // namespace

std::string exportScore(Score& original, const ScoreLayout& wanted) {
    const ScoreLayout& shown = original.layout();
    if (wanted.size() != shown.size())
        throw ScoreError(original.name() + ": the score has " + std::to_string(shown.size()) +
                         " parts, the document " + std::to_string(wanted.size()));
    if (wanted.front().measures.size() != shown.front().measures.size())
        throw ScoreError(
            original.name() + ": the score has " + std::to_string(shown.front().measures.size()) +
            " measures, the document " + std::to_string(wanted.front().measures.size()));

    struct Span {
        size_t start, end;
        pugi::xml_node node;
    };
    std::vector<Span> changed;
    const std::string& text = original.text();
    std::vector<MeasureLayout> imported;
    for (size_t i = 0; i < shown.front().measures.size(); ++i)
        imported.push_back(importedMeasure(shown, i));
    for (size_t p = 0; p < shown.size(); ++p) {
        std::vector<pugi::xml_node> nodes = original.measures(p);
        std::vector<pugi::xml_node> keys, times;
        for (size_t i = 0; i < nodes.size(); ++i) {
            // What import read is what every part is held to, so a part that
            // disagrees keeps its own markup unless the document changes that
            // measure. What the document asks for anew each part then gets where
            // it does not show it already; rests are each part's own.
            const MeasureLayout& is = imported[i];
            const MeasureLayout& own = shown[p].measures[i];
            const MeasureLayout& want = wanted[p].measures.at(i);
            MeasureEditor edit{nodes[i],
                               original.unitsPerTenth(),
                               original.defaultRightMargin(),
                               shown[0].measures[0].indent,
                               original.firstIndentText()};
            const auto asked = [&](bool MeasureLayout::*shows) {
                return want.*shows && !(is.*shows) && !(own.*shows);
            };
            bool touched = false;
            auto change = [&touched](bool differs) { return touched |= differs, differs; };

            if (change(want.systemStart != is.systemStart)) edit.setSystemStart(want.systemStart);
            // A system's margins are the score's, stated in its first part only.
            if (change(p == 0 && want.systemStart && want.indent != is.indent))
                edit.setIndent(want.indent);
            if (change(want.number != is.number)) edit.setNumber(want.number);
            if (change(want.barline != is.barline)) edit.setBarline(want.barline, false);
            if (change(want.leftBarline != is.leftBarline)) edit.setBarline(want.leftBarline, true);
            // A part that hides every one of its signatures keeps them hidden.
            if (change(asked(&MeasureLayout::showKey) &&
                       !(shown[p].hidesEveryKey && states(nodes[i], "key"))))
                edit.restate(keys, !shown[p].hidesEveryKey);
            if (change(asked(&MeasureLayout::showTime) &&
                       !(shown[p].hidesEveryTime && states(nodes[i], "time"))))
                edit.restate(times, !shown[p].hidesEveryTime);
            if (change(asked(&MeasureLayout::fullNames)))
                edit.showFullName(original.parts()[p].name);
            if (change(want.rest != shown[p].measures[i].rest)) edit.setRest(want.rest);

            for (pugi::xml_node a : nodes[i].children("attributes")) {
                if (a.child("key")) keys.assign(a.children("key").begin(), a.children("key").end());
                if (a.child("time"))
                    times.assign(a.children("time").begin(), a.children("time").end());
            }
            if (!touched) continue;
            const auto start = static_cast<size_t>(nodes[i].offset_debug() - 1);
            changed.push_back({start, elementEnd(text, nodes[i], "measure"), nodes[i]});
        }
    }

    std::sort(changed.begin(), changed.end(), [](const Span& a, const Span& b) {
        return a.start < b.start;
    });
    std::string out;
    out.reserve(text.size() + changed.size() * 64);
    const std::string fileBreak = lineBreakIn(text, 0, text.size());
    size_t at = 0;
    std::string element;
    for (const Span& span : changed) {
        out.append(text, at, span.start - at);
        element.clear();
        TextWriter writer(element);
        span.node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
        // The parser read every line break as LF; the measure gets its own back.
        const std::string measureBreak = lineBreakIn(text, span.start, span.end);
        withLineBreaks(element, measureBreak.empty() ? fileBreak : measureBreak, out);
        at = span.end;
    }
    out.append(text, at, std::string::npos);
    return encodeScore(out, original.encoding());
}

} // namespace musicxml
