#include "musicxml/attributesinforce.h"

#include <algorithm>
#include <cstring>
#include <pugixml.hpp>
#include <vector>

#include "musicxml/elementorder.h"

namespace musicxml {

namespace {

// The element names of the kinds, in the order of AttributesInForce::Kind.
constexpr const char* kKindNames[] = {"divisions", "key", "time", "staves", "clef", "transpose"};

// The staff an element is for: "" for every staff, except a clef, which is
// for staff 1 unless it names another.
std::string staffOf(pugi::xml_node element) {
    const char* number = element.attribute("number").value();
    if (*number) return number;
    return std::strcmp(element.name(), "clef") == 0 ? "1" : "";
}

size_t rankOf(const char* name) {
    return static_cast<size_t>(std::find(kAttributesOrder.begin(), kAttributesOrder.end(), name) -
                               kAttributesOrder.begin());
}

// The element children of `attributes`, moved into MusicXML's order.
void putInOrder(pugi::xml_node attributes) {
    std::vector<pugi::xml_node> children;
    for (pugi::xml_node c : attributes.children())
        if (c.type() == pugi::node_element) children.push_back(c);
    std::stable_sort(children.begin(), children.end(), [](pugi::xml_node a, pugi::xml_node b) {
        return rankOf(a.name()) < rankOf(b.name());
    });
    for (pugi::xml_node c : children) attributes.append_move(c);
}

} // namespace

pugi::xml_node leadingAttributes(pugi::xml_node measure) {
    for (pugi::xml_node c : measure.children()) {
        if (c.type() != pugi::node_element) continue;
        if (std::strcmp(c.name(), "attributes") == 0) return c;
        if (std::strcmp(c.name(), "print") != 0)
            return measure.insert_child_before("attributes", c);
    }
    return measure.append_child("attributes");
}

AttributesInForce::AttributesInForce() : copies_(std::make_unique<pugi::xml_document>()) {}
AttributesInForce::~AttributesInForce() = default;

AttributesInForce::AttributesInForce(const AttributesInForce& other)
    : copies_(std::make_unique<pugi::xml_document>()) {
    copyFrom(other);
}

AttributesInForce& AttributesInForce::operator=(const AttributesInForce& other) {
    if (this != &other) {
        for (ByStaff& held : held_) held.clear();
        copies_->reset();
        copyFrom(other);
    }
    return *this;
}

void AttributesInForce::copyFrom(const AttributesInForce& other) {
    for (size_t k = 0; k < kKinds; ++k)
        for (const auto& [staff, element] : other.held_[k])
            held_[k][staff] = copies_->append_copy(element);
}

void AttributesInForce::hold(ByStaff& held, pugi::xml_node element) {
    const std::string staff = staffOf(element);
    // One for every staff replaces what each staff had.
    if (staff.empty()) held.clear();
    held[staff] = copies_->append_copy(element);
}

void AttributesInForce::takeMeasure(pugi::xml_node measure) {
    for (pugi::xml_node a : measure.children("attributes")) take(a);
}

void AttributesInForce::take(pugi::xml_node attributes) {
    for (size_t k = 0; k < kKinds; ++k) {
        bool first = true;
        for (pugi::xml_node e : attributes.children(kKindNames[k])) {
            // Several times for every staff at once are one statement (an
            // alternating signature): the first replaces, the others join it.
            if (!first && staffOf(e).empty()) {
                held_[k]["+" + std::to_string(held_[k].size())] = copies_->append_copy(e);
                continue;
            }
            hold(held_[k], e);
            first = false;
        }
    }
}

void AttributesInForce::stateAt(pugi::xml_node measure) const {
    pugi::xml_node into = leadingAttributes(measure);
    for (size_t k = 0; k < kKinds; ++k) {
        // A measure that states a kind keeps its own statement of it, except
        // clefs, which are stated staff by staff.
        const bool byStaff = k == kClef;
        if (!byStaff && into.child(kKindNames[k])) continue;
        for (const auto& [staff, element] : held_[k]) {
            bool stated = false;
            if (byStaff)
                for (pugi::xml_node c : into.children("clef")) stated |= staffOf(c) == staff;
            if (!stated) into.append_copy(element);
        }
    }
    putInOrder(into);
}

void AttributesInForce::assumeDefaults() {
    if (held_[kKey].empty()) {
        pugi::xml_node key = copies_->append_child("key");
        key.append_child("fifths").text().set("0");
        held_[kKey][""] = key;
    }
    for (int32_t staff = 1; staff <= staves(); ++staff) {
        const std::string number = std::to_string(staff);
        if (held_[kClef].count(number)) continue;
        pugi::xml_node clef = copies_->append_child("clef");
        if (staves() > 1) clef.append_attribute("number").set_value(number.c_str());
        clef.append_child("sign").text().set("G");
        clef.append_child("line").text().set("2");
        held_[kClef][number] = clef;
    }
}

int32_t AttributesInForce::divisions() const {
    const ByStaff& held = held_[kDivisions];
    return held.empty() ? 1 : std::max(held.begin()->second.text().as_int(1), 1);
}

int32_t AttributesInForce::staves() const {
    const ByStaff& held = held_[kStaves];
    return held.empty() ? 1 : std::clamp(held.begin()->second.text().as_int(1), 1, 64);
}

int32_t AttributesInForce::fifths() const {
    const ByStaff& held = held_[kKey];
    return held.empty() ? 0 : held.begin()->second.child("fifths").text().as_int(0);
}

int32_t AttributesInForce::chromatic() const {
    const ByStaff& held = held_[kTranspose];
    if (held.empty()) return 0;
    const pugi::xml_node t = held.begin()->second;
    return t.child("chromatic").text().as_int(0) + 12 * t.child("octave-change").text().as_int(0);
}

int32_t AttributesInForce::diatonic() const {
    const ByStaff& held = held_[kTranspose];
    if (held.empty()) return 0;
    const pugi::xml_node t = held.begin()->second;
    return t.child("diatonic").text().as_int(0) + 7 * t.child("octave-change").text().as_int(0);
}

void AttributesInForce::replaceWith(const AttributesInForce& other, const char* kind) {
    for (size_t k = 0; k < kKinds; ++k) {
        if (std::strcmp(kKindNames[k], kind) != 0) continue;
        held_[k].clear();
        for (const auto& [staff, element] : other.held_[k])
            held_[k][staff] = copies_->append_copy(element);
    }
}

void AttributesInForce::setFifths(int32_t fifths) {
    for (auto& [staff, key] : held_[kKey])
        if (pugi::xml_node f = key.child("fifths")) f.text().set(fifths);
}

} // namespace musicxml
