#include "musicxml/scoretree.h"

#include <pugixml.hpp>
#include <sstream>

#include "musicxml/score.h"

namespace musicxml {

void readTree(const std::string& text, const std::string& name, pugi::xml_document& tree) {
    const pugi::xml_parse_result parsed =
        tree.load_buffer(text.data(),
                         text.size(),
                         pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype,
                         pugi::encoding_utf8);
    if (!parsed) throw ScoreError(name + ": cannot be read again: " + parsed.description());
}

void copyProlog(const pugi::xml_document& from, pugi::xml_document& to) {
    for (pugi::xml_node c : from.children())
        if (c.type() == pugi::node_declaration || c.type() == pugi::node_doctype) to.append_copy(c);
}

std::string treeText(const pugi::xml_document& tree) {
    std::ostringstream out;
    // A tree of no declaration gets one: readers take a score without it as UTF-8
    // too, but some want to be told.
    if (tree.first_child().type() != pugi::node_declaration)
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    tree.save(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

} // namespace musicxml
