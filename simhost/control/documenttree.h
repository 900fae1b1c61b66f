// A document handed to the host as a parsed document-file tree, for a
// program that builds one (MusicXML import) and would otherwise write it out
// as text only for the host to parse it again.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "simhost/control/files.h"
#include "simhost/control/simapi.h"

namespace sim {

// What readDocumentText does with the tree its text parses to: the current
// document becomes the tree's (path ""), or, on failure, stays as it was and
// the error names `name` and the place in the tree. Strings that are no
// UTF-8 are the caller's to mend: a document file holds UTF-8 only.
SIM_API FileResult readDocumentTree(const nlohmann::ordered_json& tree, const std::string& name);

} // namespace sim
