// The order MusicXML requires of the children of <print> and <attributes>, for
// code that adds children to them.
#pragma once

#include <string>
#include <vector>

namespace musicxml {

inline const std::vector<std::string> kPrintOrder = {"page-layout",
                                                     "system-layout",
                                                     "staff-layout",
                                                     "measure-layout",
                                                     "measure-numbering",
                                                     "part-name-display",
                                                     "part-abbreviation-display"};
inline const std::vector<std::string> kAttributesOrder = {"footnote",
                                                          "level",
                                                          "divisions",
                                                          "key",
                                                          "time",
                                                          "staves",
                                                          "part-symbol",
                                                          "instruments",
                                                          "clef",
                                                          "staff-details",
                                                          "transpose",
                                                          "for-part",
                                                          "directive",
                                                          "measure-style"};

} // namespace musicxml
