#include "musicxml/score.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <pugixml.hpp>
#include <utility>

#include "musicxml/measurenumber.h"
#include "musicxml/piecestarts.h"
#include "musicxml/scorearchive.h"
#include "musicxml/scoreencoding.h"

namespace musicxml {

namespace {

constexpr double kUnitsPerInch = 288.0;
constexpr double kMillimetresPerInch = 25.4;
// Without <scaling>, a staff space of 10 tenths is the host's 24 units.
constexpr double kDefaultUnitsPerTenth = 2.4;
// A margin or width beyond these is taken for a broken file, not a layout.
constexpr int32_t kMinMargin = -1000, kMaxMargin = 10000;
constexpr int32_t kMaxWidth = 10000;
// Measure numbers and rest ends are 16-bit in the host's records, and so are
// staff numbers.
constexpr size_t kMaxMeasures = 32000;
constexpr int32_t kMaxStaves = 32767;
constexpr int32_t kWholeNote = 4096;

// The index is the style's code in both directions, so a change of order changes the meaning of
// codes already stored.
const char* const kBarStyles[] = {
    "regular", "none", "light-light", "dashed", "heavy", "light-heavy", "dotted"};

// The text a name display shows, when it is nothing but display texts; "" for
// one that also sets accidentals or anything else a plain text cannot hold.
std::string displayedText(pugi::xml_node display) {
    std::string text;
    for (pugi::xml_node child : display.children()) {
        // Whitespace is kept in the tree, so text nodes between the elements have to be passed
        // over.
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "display-text") != 0) return "";
        text += child.text().get();
    }
    return text;
}

bool isDecimal(const std::string& s) {
    // Nine digits at most keep the value within an int, so atoi cannot overflow on an accepted
    // text; signs, blanks and an empty text are refused.
    return !s.empty() && s.size() <= 9 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

const char* barStyleName(int16_t style) {
    if (style < 0 || style >= static_cast<int16_t>(std::size(kBarStyles))) return "";
    return kBarStyles[style];
}

// Gives -1 for a name not in the table, case included; readLayout tests for it before it stores
// the code.
int16_t barStyleCode(const std::string& name) {
    for (size_t i = 0; i < std::size(kBarStyles); ++i)
        if (name == kBarStyles[i]) return static_cast<int16_t>(i);
    return -1;
}

// Constructor, move and destructor are defined here because unique_ptr needs the complete
// xml_document, which pugixml.hpp supplies, to delete it.
Score::Score() : xml_(std::make_unique<pugi::xml_document>()) {}
Score::Score(Score&&) noexcept = default;
Score::~Score() = default;

Score Score::read(const std::string& path, const std::string& name) {
    return parse(readScoreText(path, name, kMaxScoreBytes), name);
}

Score Score::fromBytes(std::string bytes, const std::string& name) {
    return parse(scoreTextOf(std::move(bytes), name, kMaxScoreBytes), name);
}

Score Score::parse(std::string bytes, const std::string& name) {
    if (bytes.size() > kMaxScoreBytes)
        throw ScoreError(tooLargeMessage(name, bytes.size(), kMaxScoreBytes));
    Score score;
    score.name_ = name;
    // Export splices measures back into this very text, so it is the text the
    // tree was parsed from, and goes back into the file's encoding after.
    score.text_ = decodeScore(std::move(bytes), name, score.encoding_);

    // Whitespace, comments and the prolog stay in the tree: export writes back
    // what it did not change as it was.
    pugi::xml_parse_result parsed =
        score.xml_->load_buffer(score.text_.data(),
                                score.text_.size(),
                                pugi::parse_full | pugi::parse_ws_pcdata,
                                pugi::encoding_utf8);
    if (!parsed) {
        const auto offset = static_cast<size_t>(std::max<ptrdiff_t>(parsed.offset, 0));
        const std::vector<size_t>& starts = score.lineStarts();
        const auto line = std::upper_bound(starts.begin(), starts.end(), offset) - 1;
        throw ScoreError(name + ": line " + std::to_string(line - starts.begin() + 1) +
                         ", column " + std::to_string(offset - *line + 1) +
                         ": not XML: " + parsed.description());
    }
    pugi::xml_node root = score.xml_->document_element();
    const std::string rootName = root.name();
    if (rootName == "score-timewise")
        throw ScoreError(name + ": " + score.placeOf(root) +
                         ": a timewise score; only partwise scores are read (convert it first)");
    if (rootName != "score-partwise")
        throw ScoreError(name + ": " + score.placeOf(root) +
                         ": not a MusicXML score: the root element is <" + rootName + ">");
    score.readParts();
    score.readLayout();
    return score;
}

// Only a message asks where a line starts, so a score that is read without
// one never walks its text for them.
const std::vector<size_t>& Score::lineStarts() const {
    if (!lineStarts_.empty()) return lineStarts_;
    // A line ends at LF, CR LF or a lone CR, as XML reads them. Most files
    // end their lines with LF alone, which a byte search finds fastest.
    lineStarts_.push_back(0);
    const char* const text = text_.data();
    const size_t size = text_.size();
    if (!std::memchr(text, '\r', size)) {
        for (const char* at = text;
             (at = static_cast<const char*>(std::memchr(at, '\n', size - (at - text))));
             ++at)
            lineStarts_.push_back(static_cast<size_t>(at - text) + 1);
        return lineStarts_;
    }
    for (size_t i = 0; i < text_.size(); ++i)
        if (text_[i] == '\n' ||
            (text_[i] == '\r' && (i + 1 == text_.size() || text_[i + 1] != '\n')))
            lineStarts_.push_back(i + 1);
    return lineStarts_;
}

std::string Score::placeOf(const pugi::xml_node& node) const {
    const ptrdiff_t offset = node.offset_debug();
    if (offset < 0) return "line ?";
    const std::vector<size_t>& starts = lineStarts();
    auto line = std::upper_bound(starts.begin(), starts.end(), size_t(offset));
    return "line " + std::to_string(line - starts.begin());
}

// `part` is an index in file order, the same as in parts_, since readParts adds one entry per part
// element. An index past the last gives an empty list. The nodes are handles into this score's
// tree and must not outlive it.
std::vector<pugi::xml_node> Score::measures(size_t part) const {
    std::vector<pugi::xml_node> out;
    size_t index = 0;
    for (pugi::xml_node p : xml_->document_element().children("part")) {
        if (index++ != part) continue;
        for (pugi::xml_node m : p.children("measure")) out.push_back(m);
    }
    return out;
}

void Score::readParts() {
    pugi::xml_node root = xml_->document_element();
    std::map<std::string, ScorePart> listed;
    for (pugi::xml_node sp : root.child("part-list").children("score-part")) {
        ScorePart part;
        part.id = sp.attribute("id").value();
        part.name = sp.child("part-name").text().get();
        part.abbreviation = displayedText(sp.child("part-abbreviation-display"));
        if (part.abbreviation.empty())
            part.abbreviation = sp.child("part-abbreviation").text().get();
        listed[part.id] = part;
    }
    size_t firstCount = 0;
    std::string firstId;
    int32_t totalStaves = 0;
    for (pugi::xml_node p : root.children("part")) {
        const std::string id = p.attribute("id").value();
        auto found = listed.find(id);
        if (found == listed.end())
            throw ScoreError(name_ + ": " + placeOf(p) + ": part \"" + id +
                             "\" is not in the part list");
        ScorePart part = found->second;
        const int32_t staves =
            p.child("measure").child("attributes").child("staves").text().as_int(1);
        if (staves < 1 || staves > 64)
            throw ScoreError(name_ + ": " + placeOf(p) + ": part " + id + " has " +
                             std::to_string(staves) + " staves (1 to 64 are read)");
        part.staves = static_cast<int16_t>(staves);
        totalStaves += staves;
        if (totalStaves > kMaxStaves)
            throw ScoreError(name_ + ": " + placeOf(p) + ": part " + id + " brings the score to " +
                             std::to_string(totalStaves) + " staves; at most " +
                             std::to_string(kMaxStaves) + " are read");
        const auto count = static_cast<size_t>(
            std::distance(p.children("measure").begin(), p.children("measure").end()));
        if (parts_.empty()) {
            firstCount = count;
            firstId = id;
            if (count == 0)
                throw ScoreError(name_ + ": " + placeOf(p) + ": part " + id + " has no measures");
            if (count > kMaxMeasures)
                throw ScoreError(name_ + ": " + placeOf(p) + ": part " + id + " has " +
                                 std::to_string(count) + " measures; at most " +
                                 std::to_string(kMaxMeasures) + " are read");
        } else if (count != firstCount) {
            throw ScoreError(name_ + ": " + placeOf(p) + ": part " + id + " has " +
                             std::to_string(count) + " measures, part " + firstId + " has " +
                             std::to_string(firstCount));
        }
        parts_.push_back(part);
    }
    if (parts_.empty()) throw ScoreError(name_ + ": " + placeOf(root) + ": the score has no parts");
}

namespace {

// A number of tenths as the file writes it, refused when it is not one.
double tenthsOf(const Score& score, pugi::xml_node node, const char* what) {
    const std::string text = node.text().get();
    char* end = nullptr;
    // `end` must reach the end of the text, so "12pt" is refused rather than read as 12. A missing
    // element gives an empty text and is refused as well; "inf" and "nan", which strtod accepts,
    // fail isfinite.
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value))
        throw ScoreError(score.name() + ": " + score.placeOf(node) + ": " + what + " \"" + text +
                         "\" is not a number");
    return value;
}

// The units a value came to, for a message: a whole number where it fits one,
// the exponent form where no integer type holds it.
std::string unitsText(double units) {
    // Converting a double that int64_t cannot hold is undefined, hence the bound before the cast.
    if (std::fabs(units) < 1e15) return std::to_string(static_cast<int64_t>(units));
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", units);
    return text;
}

int16_t unitsOf(const Score& score,
                pugi::xml_node node,
                double tenths,
                const char* what,
                int32_t low,
                int32_t high) {
    // Rounds to the nearest unit: 20.3 tenths at 2.4 are 48.72 and become 49. The scale must be
    // set before the first call. The test below is a negation so that NaN fails it too, and the
    // callers' bounds lie within 16 bits, so the final cast keeps the value.
    const double units = std::round(tenths * score.unitsPerTenth());
    if (!(units >= low && units <= high))
        throw ScoreError(score.name() + ": " + score.placeOf(node) + ": " + what + " " +
                         node.text().get() + " is out of range (" + std::to_string(low) + " to " +
                         std::to_string(high) + " host units, " + unitsText(units) + " here)");
    return static_cast<int16_t>(units == 0 ? 0 : units);
}

// The children of a measure that its layout is read from, in file order,
// found in one walk over the measure: its notes outnumber them many times.
struct MeasureParts {
    std::vector<pugi::xml_node> prints, barlines, attributes;

    void readFrom(pugi::xml_node measure) {
        prints.clear();
        barlines.clear();
        attributes.clear();
        for (pugi::xml_node c : measure.children()) {
            const char* name = c.name();
            if (std::strcmp(name, "print") == 0) {
                prints.push_back(c);
            } else if (std::strcmp(name, "barline") == 0) {
                barlines.push_back(c);
            } else if (std::strcmp(name, "attributes") == 0) {
                attributes.push_back(c);
            }
        }
    }
};

// The right barline of a measure, or the left one.
pugi::xml_node barlineAt(const std::vector<pugi::xml_node>& barlines, bool left) {
    for (pugi::xml_node b : barlines) {
        const std::string location = b.attribute("location").as_string("right");
        if ((location == "left") == left && location != "middle") return b;
    }
    return {};
}

bool hidden(pugi::xml_node element) {
    return std::strcmp(element.attribute("print-object").value(), "no") == 0;
}

// The signatures `name` a measure's attributes state, and how many of them
// it shows: a signature the file hides is stated but not shown.
struct Signatures {
    size_t stated = 0, shown = 0;
};

Signatures signaturesOf(const std::vector<pugi::xml_node>& attributes, const char* name) {
    Signatures count;
    for (pugi::xml_node a : attributes) {
        for (pugi::xml_node signature : a.children(name)) {
            ++count.stated;
            count.shown += hidden(signature) ? 0 : 1;
        }
    }
    return count;
}

// A measure's length with 4096 to the whole note: 3/4 gives 3072, and beats of "3+2" over 8 give
// 4096 * 5 / 8 = 2560. A time that is missing, unmeasured or not readable as numbers from 1 to 256
// leaves the previous length in force.
int32_t durationOf(pugi::xml_node time, int32_t previous) {
    if (!time || time.child("senza-misura")) return previous;
    int32_t beats = 0;
    std::string text = time.child("beats").text().get();
    size_t at = 0;
    while (at < text.size()) {
        size_t plus = text.find('+', at);
        std::string term =
            text.substr(at, plus == std::string::npos ? std::string::npos : plus - at);
        if (!isDecimal(term)) return previous;
        beats += std::atoi(term.c_str());
        // Each term is under a billion; stopping here keeps the sum from wrapping.
        if (beats > 256) return previous;
        if (plus == std::string::npos) break;
        at = plus + 1;
    }
    const int32_t beatType = time.child("beat-type").text().as_int(0);
    if (beats <= 0 || beats > 256 || beatType <= 0 || beatType > 256) return previous;
    return static_cast<int32_t>(std::lround(double(kWholeNote) * beats / beatType));
}

} // namespace

void Score::readLayout() {
    pugi::xml_node defaults = xml_->document_element().child("defaults");
    if (pugi::xml_node scaling = defaults.child("scaling")) {
        const double mm = tenthsOf(*this, scaling.child("millimeters"), "<millimeters>");
        const double tenths = tenthsOf(*this, scaling.child("tenths"), "<tenths>");
        if (!(mm > 0 && tenths > 0 && mm / tenths < 10))
            throw ScoreError(name_ + ": " + placeOf(scaling) + ": <scaling> " + std::to_string(mm) +
                             " mm for " + std::to_string(tenths) + " tenths is not a staff size");
        unitsPerTenth_ = mm / tenths / kMillimetresPerInch * kUnitsPerInch;
    } else {
        unitsPerTenth_ = kDefaultUnitsPerTenth;
    }
    pugi::xml_node margins = defaults.child("system-layout").child("system-margins");
    if (pugi::xml_node left = margins.child("left-margin")) {
        firstIndentText_ = left.text().get();
        defaultLeft_ = tenthsOf(*this, left, "<left-margin>");
        unitsOf(*this, left, defaultLeft_, "<left-margin>", kMinMargin, kMaxMargin);
    }
    if (pugi::xml_node right = margins.child("right-margin"))
        defaultRight_ = tenthsOf(*this, right, "<right-margin>");

    for (size_t p = 0; p < parts_.size(); ++p) {
        const std::vector<pugi::xml_node> nodes = measures(p);
        PartLayout part;
        part.measures.resize(nodes.size());
        MeasureNumber number;
        int32_t duration = kWholeNote;
        size_t restStart = 0, restEnd = 0; // the last rest: its first measure and the one after it
        int32_t restLength = 0;
        size_t statedKeys = 0, shownKeys = 0, statedTimes = 0, shownTimes = 0;
        MeasureParts children;
        for (size_t i = 0; i < nodes.size(); ++i) {
            pugi::xml_node m = nodes[i];
            MeasureLayout& out = part.measures[i];
            children.readFrom(m);

            // A measure may hold several prints; each says something of its own.
            pugi::xml_node left, nameDisplay;
            out.systemStart = i == 0;
            for (pugi::xml_node print : children.prints) {
                out.systemStart |= std::strcmp(print.attribute("new-system").value(), "yes") == 0 ||
                                   std::strcmp(print.attribute("new-page").value(), "yes") == 0;
                if (!left)
                    left =
                        print.child("system-layout").child("system-margins").child("left-margin");
                if (!nameDisplay) nameDisplay = print.child("part-name-display");
            }
            // Every measure gets the indent it would have as a system start, so
            // export can tell whether a new system there needs a margin written.
            const double tenths = left ? tenthsOf(*this, left, "<left-margin>") : defaultLeft_;
            out.indent =
                unitsOf(*this, left ? left : m, tenths, "<left-margin>", kMinMargin, kMaxMargin);
            if (p == 0 && i == 0 && left) firstIndentText_ = left.text().get();

            pugi::xml_attribute numberAttribute = m.attribute("number");
            if (!numberAttribute)
                throw ScoreError(name_ + ": " + placeOf(m) + ": part " + parts_[p].id +
                                 ", measure " + std::to_string(i + 1) + " has no number");
            // A shown text (MusicXML 4.0) is what readers see; the number is its id.
            const std::string shown =
                m.attribute("text") ? m.attribute("text").value() : numberAttribute.value();
            if (std::optional<MeasureNumber> read = readMeasureNumber(shown)) {
                number = *read;
            } else {
                number = MeasureNumber{"", i == 0 ? 1 : number.value + 1, ""};
                if (p == 0)
                    warnings_.push_back(name_ + ": " + placeOf(m) + ": measure " +
                                        std::to_string(i + 1) + " is numbered \"" + shown +
                                        "\", which no number region shows; " +
                                        "not carried, the document numbers it " + number.text());
            }
            out.number = number.text();

            for (bool left : {false, true}) {
                pugi::xml_node bar = barlineAt(children.barlines, left);
                const std::string style = bar.child("bar-style").text().get();
                int16_t code = style.empty() ? kBarlineRegular : barStyleCode(style);
                if (code < 0) {
                    if (p == 0)
                        warnings_.push_back(name_ + ": " + placeOf(bar) + ": measure " +
                                            std::to_string(i + 1) + ": bar-style \"" + style +
                                            "\" has no host style; not carried");
                    code = kBarlineRegular;
                }
                (left ? out.leftBarline : out.barline) = code;
            }
            const Signatures keys = signaturesOf(children.attributes, "key");
            const Signatures times = signaturesOf(children.attributes, "time");
            out.showKey = keys.shown > 0;
            out.showTime = times.shown > 0;
            statedKeys += keys.stated;
            shownKeys += keys.shown;
            statedTimes += times.stated;
            shownTimes += times.shown;
            out.fullNames = i == 0 || nameDisplay;

            for (pugi::xml_node a : children.attributes) {
                pugi::xml_node rest = a.child("measure-style").child("multiple-rest");
                if (!rest) continue;
                const int32_t length = rest.text().as_int(0);
                const auto left = static_cast<int32_t>(nodes.size() - i);
                if (length < 1 || length > left)
                    throw ScoreError(name_ + ": " + placeOf(rest) + ": a multimeasure rest of \"" +
                                     rest.text().get() + "\" measures at measure " +
                                     std::to_string(i + 1) + " (1 to " + std::to_string(left) +
                                     " fit)");
                // Which of two overlapping rests a reader draws is anyone's guess.
                if (restEnd > i)
                    throw ScoreError(name_ + ": " + placeOf(rest) + ": part " + parts_[p].id +
                                     ": a multimeasure rest at measure " + std::to_string(i + 1) +
                                     " starts inside the one of " + std::to_string(restLength) +
                                     " at measure " + std::to_string(restStart + 1));
                out.rest = static_cast<int16_t>(length);
                restStart = i;
                restLength = length;
                restEnd = i + static_cast<size_t>(length);
            }

            if (p == 0) {
                int16_t width = 0;
                if (pugi::xml_attribute w = m.attribute("width")) {
                    char* end = nullptr;
                    const double tenths = std::strtod(w.value(), &end);
                    const double units = std::round(tenths * unitsPerTenth_);
                    // MuseScore writes 0 for the measures inside a multimeasure rest.
                    const bool notGiven = *w.value() != '\0' && *end == '\0' && tenths == 0;
                    if (!notGiven &&
                        (*w.value() == '\0' || *end != '\0' || !(units >= 1 && units <= kMaxWidth)))
                        throw ScoreError(name_ + ": " + placeOf(m) + ": measure " +
                                         std::to_string(i + 1) + " has width \"" + w.value() +
                                         "\" (1 to " + std::to_string(kMaxWidth) +
                                         " host units are read)");
                    width = static_cast<int16_t>(units);
                }
                widths_.push_back(width);
                for (pugi::xml_node a : children.attributes)
                    duration = durationOf(a.child("time"), duration);
                durations_.push_back(duration);
            }
        }
        part.hidesEveryKey = statedKeys > 0 && shownKeys == 0;
        part.hidesEveryTime = statedTimes > 0 && shownTimes == 0;
        layout_.push_back(std::move(part));
    }
    // A piece start that the file shows gets the marks of one, and full names
    // as the plug-in gives it: so Fix Indent knows it again after a save.
    for (const size_t start : pieceStarts(layout_.front())) {
        if (start == 0) continue; // the score's own start
        for (PartLayout& part : layout_) {
            part.measures[start].pieceStart = true;
            part.measures[start].fullNames = true;
            part.measures[start - 1].pieceEnd = true;
        }
    }
}

} // namespace musicxml
