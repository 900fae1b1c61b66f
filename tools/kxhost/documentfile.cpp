/*
 * Answers both requests, opening and writing a document, with an input Failure that names the
 * path; no file is touched.
 */
#include "tools/kxhost/documentfile.h"

#include "tools/kxhost/failure.h"

namespace kxhost {

void openDocument(const std::string& path) {
  throw inputError("cannot open " + path + ": this build of the host reads no document files yet");
}

void writeDocument(const std::string& path) {
  throw inputError("cannot write " + path + ": this build of the host writes no document files yet");
}

}  // namespace kxhost
