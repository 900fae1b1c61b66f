#include "tools/kxhost/checks/writablerecords.h"

#include "abi/lebytes.h"
#include "simhost/simhost.h"
#include "simhost/tags.h"
#include "tools/kxhost/report/reporttext.h"

namespace kxhost {

namespace {

// Where a system record keeps its first measure and the measure after its
// last, and where a rest keeps the measure after its last.
constexpr size_t kSystemFirstAt = 0x08, kSystemEndAt = 0x0C, kRestEndAt = 0x02;

int16_t field16(const std::vector<uint8_t>& record, size_t at) {
    return record.size() >= at + 2 ? static_cast<int16_t>(le::u16(record.data(), at)) : 0;
}

std::string tagText(uint32_t tag) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((tag >> shift) & 0xFF);
        if (c < 0x21 || c > 0x7E) return format("0x%08X", tag);
        text += c;
    }
    return text;
}

} // namespace

AllRecords takeAllRecords() {
    const int16_t current = sim::currentPart();
    AllRecords records;
    for (int16_t part : sim::parts()) {
        sim::setCurrentPart(part);
        for (const sim::Key& key : sim::allKeys()) {
            if (auto bytes = sim::get(key.tag, key.w0, key.w1, key.w2))
                records[{part, key.tag, key.w0, key.w1, key.w2}] = std::move(*bytes);
        }
    }
    sim::setCurrentPart(current);
    return records;
}

WritableRecords::WritableRecords(bool startsPiece, Range measures)
    : startsPiece_(startsPiece), measures_(measures) {
    const int16_t start = measures.first;
    const int16_t current = sim::currentPart();
    for (int16_t number : sim::parts()) {
        sim::setCurrentPart(number);
        PartBefore& part = parts_[number];
        for (const sim::Key& key : sim::keys(sim::tags::kSystem)) {
            const auto system = sim::get(key.tag, key.w0, key.w1, key.w2);
            const int16_t first = field16(*system, kSystemFirstAt);
            part.firstMeasures[key.w0] = first;
            if (part.target == 0 && field16(*system, kSystemEndAt) > start) {
                part.target = key.w0;
                part.targetFirst = first;
            }
        }
        for (const sim::Key& key : sim::keys(sim::tags::kRest)) {
            const auto rest = sim::get(key.tag, key.w0, key.w1, key.w2);
            const auto first = static_cast<int16_t>(key.w0);
            if (first <= start && start < field16(*rest, kRestEndAt))
                part.restsAcross.insert(first);
        }
    }
    sim::setCurrentPart(current);
}

bool WritableRecords::covers(const RecordKey& record) const {
    const auto part = parts_.find(std::get<0>(record));
    if (part == parts_.end()) return false;
    const uint32_t tag = std::get<1>(record);
    const uint16_t item = std::get<2>(record);
    return startsPiece_ ? startCovers(part->second, tag, item)
                        : fixIndentCovers(part->second, tag, item);
}

bool WritableRecords::startCovers(const PartBefore& part, uint32_t tag, uint16_t item) const {
    const int16_t start = measures_.first;
    const auto measure = static_cast<int16_t>(item);
    if (tag == sim::tags::kMeasure) return measure == start || measure == start - 1;
    if (tag == sim::tags::kNumberRegion) return true;
    if (tag == sim::tags::kSystem || tag == sim::tags::kSystemStaff)
        return part.target != 0 && item >= part.target;
    if (tag == sim::tags::kFreeze)
        return part.target != 0 && (measure == part.targetFirst || measure == start);
    if (tag == sim::tags::kRest) return measure == start || part.restsAcross.count(measure) != 0;
    return false;
}

bool WritableRecords::fixIndentCovers(const PartBefore& part, uint32_t tag, uint16_t item) const {
    if (tag != sim::tags::kSystem || item < 2) return false;
    const auto system = part.firstMeasures.find(item);
    return system != part.firstMeasures.end() && system->second >= measures_.first &&
           system->second <= measures_.last;
}

std::vector<std::string>
strayWrites(const AllRecords& before, const AllRecords& after, const WritableRecords& writable) {
    std::set<RecordKey> changed;
    for (const auto& [key, bytes] : after) {
        const auto was = before.find(key);
        if (was == before.end() || was->second != bytes) changed.insert(key);
    }
    for (const auto& [key, bytes] : before)
        if (!after.count(key)) changed.insert(key);
    std::vector<std::string> lines;
    for (const RecordKey& key : changed) {
        if (writable.covers(key)) continue;
        lines.push_back("record " + tagText(std::get<1>(key)) +
                        format(" %u.%u.%u of part %d",
                               std::get<2>(key),
                               std::get<3>(key),
                               std::get<4>(key),
                               std::get<0>(key)));
    }
    return lines;
}

} // namespace kxhost
