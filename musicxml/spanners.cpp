#include "musicxml/spanners.h"

#include <cstring>
#include <map>
#include <pugixml.hpp>
#include <string>

namespace musicxml {

namespace {

bool named(pugi::xml_node node, const char* name) { return std::strcmp(node.name(), name) == 0; }

// A tie is matched by the pitch it holds; every other line by its kind and number.
std::string spannerKey(pugi::xml_node element, pugi::xml_node note) {
    std::string key = element.name();
    if (named(element, "tie") || named(element, "tied")) {
        pugi::xml_node pitch = note.child("pitch");
        key = std::string("tie ") + pitch.child_value("step") + pitch.child_value("alter") + "/" +
              pitch.child_value("octave") + " " + note.child_value("staff");
        return key;
    }
    if (named(element, "slur")) key = "slur";
    return key + " " + element.attribute("number").as_string("1");
}

enum class Role { kStart, kStop, kOther };

Role roleOf(pugi::xml_node element) {
    const std::string type = element.attribute("type").value();
    if (type == "start" || type == "crescendo" || type == "diminuendo" || type == "up" ||
        type == "down")
        return Role::kStart;
    if (type == "stop") return Role::kStop;
    return Role::kOther;
}

} // namespace

void closeSpanners(const std::vector<pugi::xml_node>& measures) {
    std::map<std::string, std::vector<pugi::xml_node>> open;
    std::vector<pugi::xml_node> unmatched;
    auto visit = [&](pugi::xml_node element, pugi::xml_node note) {
        const Role role = roleOf(element);
        if (role == Role::kOther) return;
        std::vector<pugi::xml_node>& starts = open[spannerKey(element, note)];
        if (role == Role::kStart) {
            starts.push_back(element);
        } else if (starts.empty()) {
            unmatched.push_back(element);
        } else {
            starts.pop_back();
        }
    };
    for (pugi::xml_node measure : measures) {
        for (pugi::xml_node c : measure.children()) {
            if (named(c, "note")) {
                for (pugi::xml_node tie : c.children("tie")) visit(tie, c);
                for (pugi::xml_node n : c.children("notations"))
                    for (pugi::xml_node e : n.children())
                        if (named(e, "tied") || named(e, "slur")) visit(e, c);
            } else if (named(c, "direction")) {
                for (pugi::xml_node type : c.children("direction-type"))
                    for (pugi::xml_node e : type.children())
                        if (named(e, "wedge") || named(e, "dashes") || named(e, "bracket") ||
                            named(e, "octave-shift") || named(e, "pedal"))
                            visit(e, c);
            }
        }
    }
    for (auto& [key, starts] : open)
        unmatched.insert(unmatched.end(), starts.begin(), starts.end());
    for (pugi::xml_node e : unmatched) {
        pugi::xml_node parent = e.parent();
        parent.remove_child(e);
        // A notations, a direction type and a direction left empty go too.
        if (parent.first_child() ||
            !(named(parent, "direction-type") || named(parent, "notations")))
            continue;
        pugi::xml_node holder = parent.parent();
        holder.remove_child(parent);
        if (named(holder, "direction") && !holder.child("direction-type"))
            holder.parent().remove_child(holder);
    }
}

} // namespace musicxml
