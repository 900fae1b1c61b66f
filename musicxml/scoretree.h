// A score's XML tree made anew, for the commands that build scores out of
// others (a book out of pieces, pieces out of a book) rather than edit one.
#pragma once

#include <string>

namespace pugi {
class xml_document;
} // namespace pugi

namespace musicxml {

// Reads the text of `score` into `tree` with its declaration and document type,
// without the whitespace between elements (the new score is indented anew).
// Throws ScoreError naming the score when it is no XML.
void readTree(const std::string& text, const std::string& name, pugi::xml_document& tree);

// Gives `to` the declaration and document type of `from`, before anything else.
void copyProlog(const pugi::xml_document& from, pugi::xml_document& to);

// The tree as UTF-8 text, indented by two spaces, with an XML declaration.
std::string treeText(const pugi::xml_document& tree);

} // namespace musicxml
