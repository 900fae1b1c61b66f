/*
 * Serves the alert capture calls from the scripted POSIX platform layer, whose recorded message
 * boxes are copied into this module's own list.
 */
#include "platform/posix_script.h"
#include "tests/framework_ui/alertcapture.h"

namespace alertcapture {
namespace {

std::vector<Shown>& seen() {
    static std::vector<Shown> boxes;
    return boxes;
}

} // namespace

void reset() {
    platform::script::reset();
    seen().clear();
}

void answerNext(int32_t answer) { platform::script::queueMessageBoxAnswer(answer); }

const std::vector<Shown>& shown() {
    // Rebuilt on every call, so a reference kept from before changes too.
    seen().clear();
    for (const auto& box : platform::script::shownMessages())
        seen().push_back(Shown{box.text, box.caption, true, box.type});
    return seen();
}

bool boxesOpen() { return true; }

int32_t resultFor(int32_t answer) { return answer; }

} // namespace alertcapture
