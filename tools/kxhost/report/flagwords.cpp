#include "tools/kxhost/report/flagwords.h"

#include <vector>

#include "simhost/measureflags.h"
#include "tools/kxhost/report/reporttext.h"

namespace kxhost {

namespace {

using namespace sim::measureflags;

// State 1 is the me-word bit alone, state 2 the aux-word bit alone.
int displayState(const MeasureFlags& f, uint16_t meBit, uint16_t auxBit) {
    const bool me = (f.me & meBit) != 0, aux = (f.aux & auxBit) != 0;
    return me && !aux ? 1 : aux && !me ? 2 : me && aux ? 3 : 0;
}

} // namespace

std::string flagWords(const MeasureFlags& f) {
    std::vector<std::string> words;
    if ((f.me & kMePieceStart) || (f.aux & kAuxPieceStart)) words.push_back("new piece");
    if ((f.me & kMePieceEnd) || (f.aux & kAuxPieceEnd)) words.push_back("end of piece");
    if (f.aux & kAuxFullNames) words.push_back("full names");
    const int key = displayState(f, kMeKeyShown, kAuxKeyState2);
    const int time = displayState(f, kMeTimeShown, kAuxTimeState2);
    if (key == 1 && time == 1) {
        words.push_back("key, time shown");
    } else {
        if (key == 1) words.push_back("key shown");
        if (key > 1) words.push_back(format("key state %d", key));
        if (time == 1) words.push_back("time shown");
        if (time > 1) words.push_back(format("time state %d", time));
    }
    if (f.barline() == kFinalBarline)
        words.push_back("final barline");
    else if (f.barline() != 0)
        words.push_back(format("barline %u", f.barline()));
    if (words.empty()) return "no marks";
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : ", ") + w;
    return text;
}

} // namespace kxhost
