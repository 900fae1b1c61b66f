#include "musicxml/joinscores.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <pugixml.hpp>

#include "musicxml/attributesinforce.h"
#include "musicxml/partids.h"
#include "musicxml/scoretree.h"
#include "musicxml/spanners.h"

namespace musicxml {

namespace {

bool named(pugi::xml_node node, const char* name) { return std::strcmp(node.name(), name) == 0; }

// "IV" -> 4; 0 for anything that is no Roman numeral up to 39.
int32_t romanValue(const std::string& word) {
    static const char* const kNumerals[] = {
        "", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
    std::string upper;
    for (char c : word) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    size_t tens = 0;
    while (tens < upper.size() && tens < 3 && upper[tens] == 'X') ++tens;
    const std::string units = upper.substr(tens);
    for (int32_t n = 0; n < 10; ++n)
        if (units == kNumerals[n] && (n > 0 || tens > 0))
            return static_cast<int32_t>(tens) * 10 + n;
    return 0;
}

struct SourcePart {
    pugi::xml_node scorePart, part;
    std::vector<pugi::xml_node> measures;
    AttributesInForce opening; // what its first measure states, with the defaults
    std::string instrument;    // name, staves and transposition, for matching
};

struct Source {
    const BookPiece* piece;
    pugi::xml_document xml;
    std::vector<SourcePart> parts;
    std::vector<int> bookPart; // the book part each of `parts` went into
};

struct BookPart {
    std::string id;
    pugi::xml_node scorePart;  // in the book's part list
    pugi::xml_node part;       // in the book
    AttributesInForce inForce; // at the end of what the book part holds so far
    std::string instrument;
};

// Sounding minus written key, in fifths, of a part that sounds `semitones` away.
int32_t fifthsOfSemitones(int32_t semitones) {
    int32_t f = ((semitones * 7) % 12 + 12) % 12;
    return f > 6 ? f - 12 : f;
}

int32_t keepInRange(int32_t fifths) {
    while (fifths > 7) fifths -= 12;
    while (fifths < -7) fifths += 12;
    return fifths;
}

// How far a measure's music reaches, in its divisions.
int32_t measureLength(pugi::xml_node measure) {
    int32_t at = 0, most = 0;
    for (pugi::xml_node c : measure.children()) {
        const int32_t duration = c.child("duration").text().as_int(0);
        if (named(c, "note")) {
            if (!c.child("chord") && !c.child("grace")) at += duration;
        } else if (named(c, "backup")) {
            at -= duration;
        } else if (named(c, "forward")) {
            at += duration;
        }
        most = std::max(most, at);
    }
    return most;
}

pugi::xml_node firstPrint(pugi::xml_node measure) {
    if (pugi::xml_node p = measure.child("print")) return p;
    pugi::xml_node first = measure.first_child();
    return first ? measure.insert_child_before("print", first) : measure.append_child("print");
}

// The system and page breaks that the piece's first part shows at a measure,
// in a measure of another part; the book's first part also takes its margins,
// which import reads from there.
void alignPrint(pugi::xml_node measure, pugi::xml_node reference, bool withMargins) {
    for (pugi::xml_node p : measure.children("print")) {
        p.remove_attribute("new-system");
        p.remove_attribute("new-page");
    }
    const pugi::xml_node from = reference.child("print");
    const bool breaks = from.attribute("new-system") || from.attribute("new-page");
    if (!breaks && !(withMargins && from.child("system-layout"))) return;
    pugi::xml_node print = firstPrint(measure);
    for (const char* a : {"new-system", "new-page"})
        if (from.attribute(a)) print.append_attribute(a).set_value(from.attribute(a).value());
    if (withMargins && from.child("system-layout")) {
        print.remove_child("system-layout");
        pugi::xml_node before = print.first_child();
        if (before && named(before, "page-layout")) before = before.next_sibling();
        if (before)
            print.insert_copy_before(from.child("system-layout"), before);
        else
            print.append_copy(from.child("system-layout"));
    }
}

// A measure of rests for a part that the piece lacks, as long as the piece's
// first part counts that measure, with its barlines.
void appendRestMeasure(pugi::xml_node part,
                       pugi::xml_node reference,
                       int32_t length,
                       int32_t staves) {
    pugi::xml_node m = part.append_child("measure");
    for (const char* a : {"number", "implicit"})
        if (reference.attribute(a)) m.append_attribute(a).set_value(reference.attribute(a).value());
    for (pugi::xml_node bar : reference.children("barline"))
        if (std::strcmp(bar.attribute("location").value(), "left") == 0) m.append_copy(bar);
    for (int32_t staff = 1; staff <= staves; ++staff) {
        if (staff > 1) {
            pugi::xml_node backup = m.append_child("backup");
            backup.append_child("duration").text().set(length);
        }
        pugi::xml_node note = m.append_child("note");
        note.append_child("rest").append_attribute("measure").set_value("yes");
        note.append_child("duration").text().set(length);
        // Voices of later staves start at 5, 9, ... as notation programs number them.
        note.append_child("voice").text().set((staff - 1) * 4 + 1);
        if (staves > 1) note.append_child("staff").text().set(staff);
    }
    for (pugi::xml_node bar : reference.children("barline"))
        if (std::strcmp(bar.attribute("location").value(), "left") != 0) m.append_copy(bar);
}

void appendTitle(pugi::xml_node measure, const std::string& title) {
    if (title.empty()) return;
    pugi::xml_node before;
    for (pugi::xml_node c : measure.children())
        if (c.type() == pugi::node_element && !named(c, "print") && !named(c, "attributes")) {
            before = c;
            break;
        }
    pugi::xml_node direction = before ? measure.insert_child_before("direction", before)
                                      : measure.append_child("direction");
    direction.append_attribute("placement").set_value("above");
    pugi::xml_node words = direction.append_child("direction-type").append_child("words");
    words.append_attribute("font-weight").set_value("bold");
    words.append_attribute("font-size").set_value("14");
    words.text().set(title.c_str());
}

// The book's title in the first piece's title credit, or in a credit of its own.
void setTitleCredit(pugi::xml_node root, const std::string& pieceTitle, const std::string& title) {
    pugi::xml_node credit;
    for (pugi::xml_node c : root.children("credit"))
        if (std::strcmp(c.child("credit-type").text().get(), "title") == 0) {
            credit = c;
            break;
        }
    if (!credit)
        for (pugi::xml_node c : root.children("credit"))
            if (!pieceTitle.empty() && pieceTitle == c.child("credit-words").text().get()) {
                credit = c;
                break;
            }
    if (credit) {
        if (title.empty()) {
            root.remove_child(credit);
        } else {
            credit.child("credit-words").text().set(title.c_str());
        }
    }
}

void loadSource(Source& source) {
    const Score& score = *source.piece->score;
    readTree(score.text(), score.name(), source.xml);
    pugi::xml_node root = source.xml.document_element();
    std::map<std::string, pugi::xml_node> listed;
    for (pugi::xml_node sp : root.child("part-list").children("score-part"))
        listed[sp.attribute("id").value()] = sp;
    for (pugi::xml_node p : root.children("part")) {
        SourcePart part;
        part.part = p;
        part.scorePart = listed[p.attribute("id").value()];
        for (pugi::xml_node m : p.children("measure")) part.measures.push_back(m);
        part.opening.takeMeasure(part.measures.front());
        part.opening.assumeDefaults();
        part.instrument = instrumentName(part.scorePart.child("part-name").text().get()) + "|" +
                          std::to_string(part.opening.staves()) + "|" +
                          std::to_string(part.opening.chromatic()) + "|" +
                          std::to_string(part.opening.diatonic());
        source.parts.push_back(std::move(part));
    }
}

} // namespace

std::string instrumentName(const std::string& partName) {
    std::string name = partName;
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
    const size_t space = name.find_last_of(" \t");
    if (space != std::string::npos) {
        if (const int32_t n = romanValue(name.substr(space + 1)))
            name = name.substr(0, space) + std::to_string(n);
    }
    std::string out;
    for (char c : name)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string titleOf(const Score& score) {
    pugi::xml_node root = const_cast<Score&>(score).xml().document_element();
    for (const char* path : {"movement-title", "work/work-title"}) {
        const std::string text = root.first_element_by_path(path).text().get();
        if (!text.empty()) return text;
    }
    for (pugi::xml_node c : root.children("credit"))
        if (std::strcmp(c.child("credit-type").text().get(), "title") == 0)
            return c.child("credit-words").text().get();
    return "";
}

std::string workTitleOf(const Score& score) {
    pugi::xml_node root = const_cast<Score&>(score).xml().document_element();
    return root.first_element_by_path("work/work-title").text().get();
}

JoinedBook joinScores(const std::vector<BookPiece>& pieces, const JoinOptions& options) {
    std::vector<std::unique_ptr<Source>> sources;
    for (const BookPiece& piece : pieces) {
        sources.push_back(std::make_unique<Source>());
        sources.back()->piece = &piece;
        loadSource(*sources.back());
    }

    pugi::xml_document book;
    const pugi::xml_document& first = sources.front()->xml;
    copyProlog(first, book);
    pugi::xml_node from = first.document_element();
    pugi::xml_node root = book.append_child("score-partwise");
    if (from.attribute("version"))
        root.append_attribute("version").set_value(from.attribute("version").value());
    if (!options.title.empty())
        root.append_child("work").append_child("work-title").text().set(options.title.c_str());
    for (const char* kept : {"identification", "defaults"})
        if (from.child(kept)) root.append_copy(from.child(kept));
    // Credits sit on the first page, so only the first piece's have a place.
    for (pugi::xml_node c : from.children("credit")) root.append_copy(c);
    setTitleCredit(root, pieces.front().title, options.title);
    pugi::xml_node partList = root.append_child("part-list");

    // Parts of later pieces join earlier ones of the same instrument.
    std::vector<BookPart> parts;
    for (auto& source : sources) {
        std::vector<bool> taken(parts.size(), false);
        for (SourcePart& part : source->parts) {
            int found = -1;
            for (size_t b = 0; b < parts.size() && found < 0; ++b)
                if (!taken[b] && parts[b].instrument == part.instrument)
                    found = static_cast<int>(b);
            if (found < 0) {
                BookPart made;
                made.id = "P" + std::to_string(parts.size() + 1);
                made.scorePart = partList.append_copy(part.scorePart);
                renameScorePart(made.scorePart, made.id);
                made.instrument = part.instrument;
                made.inForce = part.opening;
                parts.push_back(std::move(made));
                taken.push_back(false);
                found = static_cast<int>(parts.size() - 1);
            }
            taken[found] = true;
            source->bookPart.push_back(found);
        }
    }
    for (BookPart& part : parts) {
        part.part = root.append_child("part");
        part.part.append_attribute("id").set_value(part.id.c_str());
    }

    JoinedBook joined;
    joined.parts = parts.size();
    size_t start = 0;
    for (size_t k = 0; k < sources.size(); ++k) {
        Source& source = *sources[k];
        const SourcePart& reference = source.parts.front();
        joined.pieceStarts.push_back(start);
        joined.pickups.push_back(
            std::strcmp(reference.measures.front().attribute("implicit").value(), "yes") == 0);
        std::vector<int> sourceOf(parts.size(), -1);
        for (size_t p = 0; p < source.parts.size(); ++p)
            sourceOf[source.bookPart[p]] = static_cast<int>(p);

        for (size_t b = 0; b < parts.size(); ++b) {
            BookPart& part = parts[b];
            std::vector<pugi::xml_node> added;
            if (sourceOf[b] >= 0) {
                const SourcePart& own = source.parts[sourceOf[b]];
                const InstrumentIds ids = matchInstruments(own.scorePart, part.scorePart);
                for (pugi::xml_node m : own.measures) {
                    added.push_back(part.part.append_copy(m));
                    renameInstrumentsIn(added.back(), ids);
                }
                // The piece states all it needs: nothing carries over from the one before.
                own.opening.stateAt(added.front());
                closeSpanners(added);
                for (pugi::xml_node m : added) part.inForce.takeMeasure(m);
            } else {
                // Rests counted and keyed as the piece's first part counts and keys
                // its music, in this part's clefs and transposition.
                AttributesInForce counted = part.inForce;
                AttributesInForce referenceInForce;
                const int32_t shift = fifthsOfSemitones(reference.opening.chromatic()) -
                                      fifthsOfSemitones(part.inForce.chromatic());
                for (size_t i = 0; i < reference.measures.size(); ++i) {
                    pugi::xml_node r = reference.measures[i];
                    referenceInForce.takeMeasure(r);
                    if (i == 0) referenceInForce.assumeDefaults();
                    int32_t length = measureLength(r);
                    if (length <= 0)
                        length = std::max<int32_t>(1,
                                                   source.piece->score->durations()[i] *
                                                       referenceInForce.divisions() / 1024);
                    appendRestMeasure(part.part, r, length, part.inForce.staves());
                    added.push_back(part.part.last_child());
                    const bool changes = r.child("attributes").child("divisions") ||
                                         r.child("attributes").child("key") ||
                                         r.child("attributes").child("time");
                    if (i == 0 || changes) {
                        for (const char* kind : {"divisions", "key", "time"})
                            counted.replaceWith(referenceInForce, kind);
                        counted.setFifths(keepInRange(referenceInForce.fifths() + shift));
                        counted.stateAt(added.back());
                    }
                }
                part.inForce = counted;
            }
            if (sourceOf[b] != 0)
                for (size_t i = 0; i < added.size(); ++i)
                    alignPrint(added[i], reference.measures[i], b == 0);
        }
        start += reference.measures.size();
    }

    // Titles, and new pages, at the first measure of each piece.
    std::vector<pugi::xml_node> top;
    for (pugi::xml_node m : parts.front().part.children("measure")) top.push_back(m);
    for (size_t k = 0; k < pieces.size(); ++k)
        appendTitle(top[joined.pieceStarts[k]], pieces[k].title);
    if (options.newPage) {
        for (BookPart& part : parts) {
            std::vector<pugi::xml_node> measures;
            for (pugi::xml_node m : part.part.children("measure")) measures.push_back(m);
            for (size_t k = 1; k < pieces.size(); ++k) {
                pugi::xml_node print = firstPrint(measures[joined.pieceStarts[k]]);
                print.remove_attribute("new-system");
                if (!print.attribute("new-page")) print.append_attribute("new-page");
                print.attribute("new-page").set_value("yes");
            }
        }
    }

    joined.text = treeText(book);
    return joined;
}

void numberPickupsFromZero(ScoreLayout& layout, const JoinedBook& book) {
    for (PartLayout& part : layout) {
        // The first piece keeps the numbers of its file; the plug-in numbered the others.
        for (size_t k = 1; k < book.pieceStarts.size(); ++k) {
            if (!book.pickups[k]) continue;
            const size_t start = book.pieceStarts[k];
            const size_t end =
                k + 1 < book.pieceStarts.size() ? book.pieceStarts[k + 1] : part.measures.size();
            // Only the run the plug-in numbered on from 1 at the piece's start.
            for (size_t i = start; i < end && i < part.measures.size(); ++i) {
                std::string& number = part.measures[i].number;
                if (number != std::to_string(i - start + 1)) break;
                number = std::to_string(i - start);
            }
        }
    }
}

} // namespace musicxml
