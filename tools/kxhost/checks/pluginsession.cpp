#include "tools/kxhost/checks/pluginsession.h"

#include "simhost/simhost.h"
#include "simhost/tags.h"
#include "tools/kxhost/loading/guardedrecord.h"
#include "tools/kxhost/loading/hostpaths.h"
#include "tools/kxhost/report/reporttext.h"
#include "tools/kxhost/commands/runcommand.h"

namespace kxhost {

PluginSession::PluginSession(const CheckContext& context)
    : context_(context), module_(context.options.plugin) {}

PluginSession::~PluginSession() { module_.entry().terminate(0); }

bool PluginSession::open(const std::string& document, Findings& findings) {
    if (context_.keepTrace) context_.keepTrace();
    sim::reset();
    const std::string device = devicePathProblem(document);
    if (!device.empty()) {
        findings.problem("cannot open " + document + ": " + device);
        return false;
    }
    sim::FileResult opened = sim::openDocument(nativePath(document));
    if (!opened.ok) {
        findings.problem("cannot open " + document + ": " + opened.error);
        return false;
    }
    const std::vector<sim::Key> measures = sim::keys(sim::tags::kMeasure);
    lastMeasure_ = measures.empty() ? 0 : static_cast<int16_t>(measures.back().w0);
    // A document runs at the host version it records, unless one is given.
    const ValidateOptions& o = context_.options;
    const std::optional<uint32_t> recorded = sim::documentHostVersion();
    handshake_ =
        startPlugin(module_.entry(), o.hostVersionGiven || !recorded ? o.hostVersion : *recorded);
    if (!handshake_.strayWrite.empty()) findings.problem(handshake_.strayWrite);
    return true;
}

int16_t PluginSession::itemNamed(const std::string& shortName) const {
    for (const MenuItem& item : handshake_.items)
        if (item.shortName == shortName) return item.index;
    return -1;
}

std::vector<uint8_t> PluginSession::select(Range measures, int16_t part) {
    sim::setCurrentPart(part);
    const auto staves = static_cast<int16_t>(sim::instrumentList(0).size());
    const sim::Region selection = selectionOf(measures, {1, staves < 1 ? int16_t{1} : staves});
    sim::setSelection(selection);
    return regionRecord(selection);
}

InvokeResult PluginSession::invoke(int32_t item, Range measures, int16_t part) {
    InvokeResult r;
    GuardedRecord region(select(measures, part));
    r.partBefore = sim::currentPart();
    const int32_t editsBefore = sim::openEdits();
    r.result = module_.entry().invoke(0, item, region.data(), 0);
    const std::string stray = region.strayWrite();
    if (!stray.empty()) r.strayWrite = "Invoke " + stray;
    r.partAfter = sim::currentPart();
    r.editsLeftOpen = sim::openEdits() - editsBefore;
    r.framesLeft = sim::liveEntryFrames().size();
    return r;
}

std::string documentName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string
placeText(const std::string& what, const std::string& document, Range measures, int16_t part) {
    return what + format(" at measure %d of ", measures.first) + documentName(document) +
           format(" (measures %d-%d, part %d)", measures.first, measures.last, part);
}

uint32_t SweepRandom::below(uint32_t n) {
    // xorshift32: small, and the same numbers everywhere.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ % n;
}

} // namespace kxhost
