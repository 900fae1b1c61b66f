#include "framework/notation/timesignature.h"

#include "framework/core/fcstring.h"
#include "abi/lebytes.h"

namespace {

const int32_t kWholeNote = 4096;

} // namespace

FCTimeSignature::FCTimeSignature() : _record{} {}

const char* FCTimeSignature::ClassName() { return "FCTimeSignature"; }

int16_t FCTimeSignature::GetBeats() const { return le::i16(_record, 0); }
void FCTimeSignature::SetBeats(int16_t beats) {
    le::put16(_record, 0, static_cast<uint16_t>(beats));
}
int16_t FCTimeSignature::GetBeatDuration() const { return le::i16(_record, 2); }
void FCTimeSignature::SetBeatDuration(int16_t units) {
    le::put16(_record, 2, static_cast<uint16_t>(units));
}

void FCTimeSignature::MakeString(FCString* out) {
    if (!out) return;
    out->SetCString("");
    // 32 bits, so that tripling the largest beat count cannot wrap.
    int32_t beats = GetBeats();
    int32_t duration = GetBeatDuration();
    if (duration % 3 == 0) {
        beats *= 3;
        duration /= 3;
    }
    if (beats == 0 || duration == 0) {
        out->SetCString("???");
        return;
    }
    out->AppendInteger(beats);
    out->Append("/");
    out->AppendInteger(kWholeNote / duration);
}
