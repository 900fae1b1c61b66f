// The attributes in force at a point of a part: what the <attributes> of the
// measures before it, taken in order, leave standing.
//
// A piece taken out of a book, or put into one, must state at its first
// measure everything that a reader would otherwise carry over from the music
// before it.
#pragma once

#include <cstdint>
#include <array>
#include <map>
#include <memory>
#include <string>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

namespace musicxml {

class AttributesInForce {
public:
    AttributesInForce();
    AttributesInForce(const AttributesInForce& other);
    AttributesInForce& operator=(const AttributesInForce& other);
    ~AttributesInForce();

    // Takes what the measure's <attributes> state, in their order. A key, time,
    // clef or transposition for one staff replaces that staff's only; one for
    // every staff replaces them all.
    void takeMeasure(pugi::xml_node measure);
    void take(pugi::xml_node attributes);

    // Adds to the first <attributes> of `measure` (made where MusicXML puts it
    // when there is none) a copy of each kind in force that it does not state
    // itself, and puts its children into MusicXML's order.
    void stateAt(pugi::xml_node measure) const;

    // What a part that never stated them shows: a key of no sharps or flats and
    // a treble clef on each of its staves; nothing else is assumed.
    void assumeDefaults();

    int32_t divisions() const; // 1 when never stated
    int32_t staves() const;    // 1 when never stated
    // The first key stated for every staff, or for the first, as <fifths>; 0 for none.
    int32_t fifths() const;
    // Semitones and steps from written to sounding pitch, octaves included; 0
    // when the part does not transpose.
    int32_t chromatic() const;
    int32_t diatonic() const;

    // Takes one kind ("divisions", "key", "time", ...) as `other` holds it, for
    // a part that counts and shows the music of another.
    void replaceWith(const AttributesInForce& other, const char* kind);
    // Sets the <fifths> of every key held.
    void setFifths(int32_t fifths);

private:
    // Copies of the elements in force of one kind, by the staff they are for:
    // "" for every staff.
    using ByStaff = std::map<std::string, pugi::xml_node>;
    enum Kind { kDivisions, kKey, kTime, kStaves, kClef, kTranspose, kKinds };
    void hold(ByStaff& held, pugi::xml_node element);
    void copyFrom(const AttributesInForce& other);

    std::unique_ptr<pugi::xml_document> copies_;
    ByStaff held_[kKinds];
};

// The <attributes> at the start of `measure`, made after its <print> when it has none.
pugi::xml_node leadingAttributes(pugi::xml_node measure);

} // namespace musicxml
