// A MusicXML score as read from its file: the XML tree, the parts, and the
// layout the file shows.
//
// A score is read whole and checked before anything is made from it, so a file
// that cannot be used stops an import or export before any output exists.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "musicxml/scoreencoding.h"
#include "musicxml/scorelayout.h"

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

namespace musicxml {

// A score that cannot be used. The message names the file, the place in it and
// the problem: "song.musicxml: line 12: part P2 has 40 measures, P1 has 42".
class ScoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Larger scores are refused before they are parsed; so is a compressed score
// whose root file would unpack to more.
constexpr uint64_t kMaxScoreBytes = 40u * 1024 * 1024;

struct ScorePart {
    std::string id;
    std::string name;         // full name ("" when the file gives none)
    std::string abbreviation; // "" when the file gives none
    int16_t staves = 1;
};

class Score {
public:
    // Reads a partwise MusicXML file, plain or compressed (.mxl: the root file its
    // container names). `name` stands for the file in messages. Throws ScoreError.
    static Score read(const std::string& path, const std::string& name);
    // The same on the bytes of a plain score.
    static Score parse(std::string bytes, const std::string& name);
    // The same on the bytes of a score file, plain or compressed, read already.
    static Score fromBytes(std::string bytes, const std::string& name);

    Score(Score&&) noexcept;
    ~Score();

    const std::string& name() const { return name_; }
    // The XML text of the file (or the container's root file) in UTF-8: exactly
    // the file's bytes unless `encoding` says it spells them otherwise.
    const std::string& text() const { return text_; }
    const ScoreEncoding& encoding() const { return encoding_; }
    pugi::xml_document& xml() { return *xml_; }

    const std::vector<ScorePart>& parts() const { return parts_; }
    // The layout as an import carries it: numbers already read through the regions
    // the import makes of them, styles the host cannot hold read as regular.
    const ScoreLayout& layout() const { return layout_; }
    // Per measure of the first part: its width and length, 0 where the file gives none.
    const std::vector<int16_t>& widths() const { return widths_; }
    const std::vector<int32_t>& durations() const { return durations_; }
    // What the file holds that a document cannot carry, one line each.
    const std::vector<std::string>& warnings() const { return warnings_; }

    // Host units per tenth of a staff space, from <scaling>.
    double unitsPerTenth() const { return unitsPerTenth_; }
    // The right system margin in tenths that <defaults> gives (0 when none).
    double defaultRightMargin() const { return defaultRight_; }
    // System 1's left margin as the file writes it ("" when it writes none).
    const std::string& firstIndentText() const { return firstIndentText_; }

    // The <measure> elements of part `part` (file order), measure 1 first.
    std::vector<pugi::xml_node> measures(size_t part) const;
    // "line 12", for a node of the tree.
    std::string placeOf(const pugi::xml_node& node) const;

private:
    Score();
    void readParts();
    void readLayout();
    // Where each line of the text begins, worked out on first use.
    const std::vector<size_t>& lineStarts() const;

    std::string name_, text_;
    ScoreEncoding encoding_;
    std::unique_ptr<pugi::xml_document> xml_;
    std::vector<ScorePart> parts_;
    ScoreLayout layout_;
    std::vector<int16_t> widths_;
    std::vector<int32_t> durations_;
    std::vector<std::string> warnings_;
    mutable std::vector<size_t> lineStarts_;
    double unitsPerTenth_ = 2.4;
    double defaultLeft_ = 0, defaultRight_ = 0;
    std::string firstIndentText_;
};

} // namespace musicxml
