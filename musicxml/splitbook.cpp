#include "musicxml/splitbook.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <pugixml.hpp>

#include "musicxml/attributesinforce.h"
#include "musicxml/partids.h"
#include "musicxml/piecestarts.h"
#include "musicxml/scoretree.h"

namespace musicxml {

namespace {

constexpr size_t kLongestTitleInName = 60;

bool named(pugi::xml_node node, const char* name) { return std::strcmp(node.name(), name) == 0; }

size_t elementCount(pugi::xml_node parent, const char* name = nullptr) {
    size_t n = 0;
    for (pugi::xml_node c : parent.children())
        if (c.type() == pugi::node_element && (!name || named(c, name))) ++n;
    return n;
}

// The title as a book made by joinScores shows it: a direction above, of bold words alone.
pugi::xml_node titleDirection(pugi::xml_node measure) {
    for (pugi::xml_node d : measure.children("direction")) {
        if (std::strcmp(d.attribute("placement").value(), "above") != 0) continue;
        if (elementCount(d) != 1 || elementCount(d, "direction-type") != 1) continue;
        pugi::xml_node type = d.child("direction-type");
        pugi::xml_node words = type.child("words");
        if (elementCount(type) == 1 && words &&
            std::strcmp(words.attribute("font-weight").value(), "bold") == 0)
            return d;
    }
    return {};
}

bool onlyRests(const std::vector<pugi::xml_node>& measures, size_t first, size_t end) {
    for (size_t i = first; i < end; ++i)
        for (pugi::xml_node note : measures[i].children("note"))
            if (!note.child("rest")) return false;
    return true;
}

struct BookPart {
    pugi::xml_node scorePart;
    std::vector<pugi::xml_node> measures;
};

} // namespace

std::vector<SplitPiece> splitBook(const Score& book, const SplitOptions& options) {
    pugi::xml_document xml;
    readTree(book.text(), book.name(), xml);
    pugi::xml_node root = xml.document_element();
    std::map<std::string, pugi::xml_node> listed;
    for (pugi::xml_node sp : root.child("part-list").children("score-part"))
        listed[sp.attribute("id").value()] = sp;
    std::vector<BookPart> parts;
    for (pugi::xml_node p : root.children("part")) {
        parts.push_back({listed[p.attribute("id").value()], {}});
        for (pugi::xml_node m : p.children("measure")) parts.back().measures.push_back(m);
    }
    const std::vector<size_t> starts = pieceStarts(book.layout().front());
    std::vector<AttributesInForce> inForce(parts.size());

    std::vector<SplitPiece> pieces;
    for (size_t k = 0; k < starts.size(); ++k) {
        const size_t first = starts[k];
        const size_t end = k + 1 < starts.size() ? starts[k + 1] : parts.front().measures.size();
        SplitPiece piece;
        piece.firstMeasure = first;
        piece.measures = end - first;

        pugi::xml_document out;
        copyProlog(xml, out);
        pugi::xml_node score = out.append_child("score-partwise");
        if (root.attribute("version"))
            score.append_attribute("version").set_value(root.attribute("version").value());
        pugi::xml_node work = score.append_child("work");
        for (const char* kept : {"identification", "defaults"})
            if (root.child(kept)) score.append_copy(root.child(kept));
        pugi::xml_node partList = score.append_child("part-list");
        // The title is in the book's first part, whether or not that part stays.
        if (pugi::xml_node title = titleDirection(parts.front().measures[first]))
            piece.title = title.child("direction-type").child("words").text().get();
        if (piece.title.empty()) piece.title = "Piece " + std::to_string(k + 1);

        std::vector<size_t> kept;
        for (size_t p = 0; p < parts.size(); ++p)
            if (options.keepEmptyParts || !onlyRests(parts[p].measures, first, end))
                kept.push_back(p);
        // A piece of rests alone keeps them all rather than become no score.
        if (kept.empty())
            for (size_t p = 0; p < parts.size(); ++p) kept.push_back(p);

        for (size_t p = 0; p < parts.size(); ++p) {
            const bool keep = std::find(kept.begin(), kept.end(), p) != kept.end();
            std::vector<pugi::xml_node>& measures = parts[p].measures;
            if (keep) {
                const std::string id = "P" + std::to_string(piece.parts + 1);
                const InstrumentIds ids =
                    renameScorePart(partList.append_copy(parts[p].scorePart), id);
                pugi::xml_node part = score.append_child("part");
                part.append_attribute("id").set_value(id.c_str());
                for (size_t i = first; i < end; ++i) {
                    pugi::xml_node m = part.append_copy(measures[i]);
                    renameInstrumentsIn(m, ids);
                    if (i == first) inForce[p].stateAt(m);
                }
                if (p == 0)
                    if (pugi::xml_node title = titleDirection(part.child("measure")))
                        part.child("measure").remove_child(title);
                ++piece.parts;
            }
            for (size_t i = first; i < end; ++i) inForce[p].takeMeasure(measures[i]);
        }
        work.append_child("work-title").text().set(piece.title.c_str());

        piece.text = treeText(out);
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

std::string pieceFileName(size_t index, size_t count, const std::string& title) {
    const size_t width = std::max<size_t>(2, std::to_string(count).size());
    std::string number = std::to_string(index + 1);
    number.insert(0, width - std::min(width, number.size()), '0');
    std::string name;
    for (char c : title) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain) {
            name += c;
        } else if (!name.empty() && name.back() != '-') {
            name += '-';
        }
        if (name.size() >= kLongestTitleInName) break;
    }
    while (!name.empty() && name.back() == '-') name.pop_back();
    return number + "-" + (name.empty() ? "piece" : name) + ".musicxml";
}

} // namespace musicxml
