#include "tools/kxhost/runcommand.h"

#include <algorithm>
#include <map>

#include "simhost/fxexports.h"
#include "simhost/le.h"
#include "simhost/simhost.h"
#include "tools/kxhost/comparison.h"
#include "tools/kxhost/documentfile.h"
#include "tools/kxhost/failure.h"
#include "tools/kxhost/handshake.h"
#include "tools/kxhost/pluginmodule.h"
#include "tools/kxhost/reporttext.h"
#include "tools/kxhost/snapshot.h"

namespace kxhost {

namespace {

constexpr int32_t kToMeasureEnd = 0x7FFFFFFF;
constexpr uint32_t kFrameworkVersion = 0x0F000200;

std::string rangeText(Range r) { return format("%d-%d", r.first, r.last); }

std::string listText(const std::vector<int16_t>& ids) {
  std::string out;
  for (int16_t id : ids) out += (out.empty() ? "" : ", ") + std::to_string(id);
  return out;
}

void checkPart(int16_t part) {
  std::vector<int16_t> parts = sim::parts();
  if (std::find(parts.begin(), parts.end(), part) == parts.end())
    throw usageError(format("--part %d: the document has no such part (parts: ", part) +
                     listText(parts) + ")");
}

constexpr uint32_t kMeasureTag = 0x534F4D53;  // 'SOMS'

void checkMeasures(Range measures) {
  std::vector<sim::Key> keys = sim::keys(kMeasureTag);
  if (keys.empty()) throw inputError("the document has no measures to select");
  uint16_t last = keys.back().w0;
  if (measures.last > last)
    throw usageError("--measures " + rangeText(measures) +
                     format(": the document has measures 1 to %u", last));
}

// The document's staves in its own staff list (list 0), counted the way the
// host turns slots into staves: slot k exists while it maps to a staff.
int16_t staffSlotCount() {
  int16_t k = 0;
  while (k < 32767 && FX_SlotToInst(static_cast<int16_t>(k + 1), 0, kFrameworkVersion) > 0) ++k;
  return k;
}

Range checkedSlots(const std::optional<Range>& asked) {
  int16_t staves = staffSlotCount();
  if (staves < 1) throw inputError("the document has no staves to select");
  if (!asked) return {1, staves};
  if (asked->last > staves)
    throw usageError("--slots " + rangeText(*asked) + format(": the document has slots 1 to %d", staves));
  return *asked;
}

// The selection as the host hands it over: both slots counted in the document's
// own staff list, from the start of the first measure to the end of the last.
std::vector<uint8_t> selectionRecord(Range measures, Range slots) {
  std::vector<uint8_t> region(kRegionSize, 0);
  sim::le::setWord(region.data(), 0, 0);
  sim::le::setWord(region.data(), 2, static_cast<uint16_t>(slots.first));
  sim::le::setWord(region.data(), 4, static_cast<uint16_t>(measures.first));
  sim::le::setDword(region.data(), 6, 0);
  sim::le::setWord(region.data(), 10, 0);
  sim::le::setWord(region.data(), 12, static_cast<uint16_t>(slots.last));
  sim::le::setWord(region.data(), 14, static_cast<uint16_t>(measures.last));
  sim::le::setDword(region.data(), 16, static_cast<uint32_t>(kToMeasureEnd));
  return region;
}

std::map<int16_t, int32_t> layoutRequests() {
  std::map<int16_t, int32_t> counts;
  for (int16_t id : sim::parts()) counts[id] = sim::layoutRequests(id);
  return counts;
}

std::string layoutLine(const std::map<int16_t, int32_t>& before,
                       const std::map<int16_t, int32_t>& after) {
  int32_t total = 0;
  std::string perPart;
  for (const auto& [id, count] : after) {
    auto was = before.find(id);
    int32_t n = count - (was == before.end() ? 0 : was->second);
    total += n;
    perPart += (perPart.empty() ? "" : ", ") + format("part %d: %d", id, n);
  }
  return format("layout    %d request%s (", total, total == 1 ? "" : "s") + perPart + ")\n";
}

const MenuItem& chosenItem(const Handshake& handshake, int16_t item) {
  for (const MenuItem& m : handshake.items)
    if (m.index == item) return m;
  std::string have = handshake.items.empty()
                         ? "the plug-in has no menu items"
                         : format("the plug-in has items 0 to %u",
                                  static_cast<unsigned>(handshake.items.size() - 1));
  throw usageError(format("--item %d: ", item) + have);
}

}  // namespace

void runCommand(const RunOptions& options, std::ostream& out) {
  PluginModule module(options.plugin);
  openDocument(options.document);
  checkPart(options.part);
  checkMeasures(options.measures);
  const Range slots = checkedSlots(options.slots);
  std::vector<uint8_t> region = selectionRecord(options.measures, slots);
  sim::setCurrentPart(options.part);

  Handshake handshake = startPlugin(module.entry(), options.hostVersion);
  const MenuItem& item = chosenItem(handshake, options.item);

  const Snapshot before = takeSnapshot();
  const auto requestsBefore = layoutRequests();
  const size_t alertsBefore = sim::alerts().size();
  const int32_t result = module.entry().invoke(0, options.item, region.data(), 0);
  const auto requestsAfter = layoutRequests();
  const int16_t partAfter = sim::currentPart();
  const int32_t editsAfter = sim::openEdits();
  std::vector<std::string> alerts = sim::alerts();
  const Snapshot after = takeSnapshot();
  module.entry().terminate(0);

  out << "plug-in   " << module.path() << "\n";
  out << "document  " << options.document << "\n";
  out << format("version   host 0x%08X, plug-in answered 0x%08X\n", handshake.hostVersion,
                handshake.pluginVersion);
  out << format("invoke    item %d \"", item.index) << printable(item.shortName) << "\", measures "
      << rangeText(options.measures) << ", slots " << rangeText(slots)
      << format(", part %d\n", options.part);
  out << format("result    %d\n", result);
  out << layoutLine(requestsBefore, requestsAfter);
  for (size_t i = alertsBefore; i < alerts.size(); ++i) out << "alert     " << printable(alerts[i]) << "\n";
  if (partAfter != options.part)
    out << format("warning   the plug-in left part %d current (was %d)\n", partAfter, options.part);
  if (editsAfter != 0) out << format("warning   %d edit bracket(s) left open\n", editsAfter);

  int32_t changed = printComparison(before, after, options.measures, out);
  out << "\n" << (changed == 0 ? std::string("no change in what is shown above")
                               : format("%d row%s marked * changed", changed, changed == 1 ? "" : "s"))
      << "\n";

  if (!options.output.empty()) {
    writeDocument(options.output);
    out << "written   " << options.output << "\n";
  }
}

}  // namespace kxhost
