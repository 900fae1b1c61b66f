// Any bytes as a document file. The host either reads them or refuses them
// with a message that names the file, leaving the document as it was; what it
// read it writes back as text that reads again to that same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/invariant.h"
#include "simhost/simhost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sim::reset();
    const std::string untouched = sim::documentText();
    const std::string text(reinterpret_cast<const char*>(data), size);

    const sim::FileResult read = sim::readDocumentText(text, "input.json");
    if (!read.ok) {
        require(read.error.rfind("input.json: ", 0) == 0, "a refusal names the file first");
        require(sim::documentText() == untouched, "a refused file leaves the document alone");
        return 0;
    }

    const std::string written = sim::documentText();
    sim::reset();
    const sim::FileResult reread = sim::readDocumentText(written, "written.json");
    if (!reread.ok) std::fprintf(stderr, "%s\n", reread.error.c_str());
    require(reread.ok, "the host reads what it wrote");
    require(sim::documentText() == written, "writing what was read back gives the same text");
    return 0;
}
