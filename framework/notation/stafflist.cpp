#include "framework/notation/stafflist.h"

#include "abi/lebytes.h"
#include "hostbinding/recordtags.h"

namespace {

const uint32_t kModeTags[] = {
    0,
    kStaffListDCTag,
    kStaffListDcTag,
    kStaffListIOTag,
    kStaffListIoTag,
};

} // namespace

const char* FCStaffListElement::ClassName() { return "FCStaffListElement"; }

uint32_t FCStaffListElement::Tag() { return _customtag != 0 ? _customtag : kDefaultTag; }

__FCBaseData* FCStaffListElement::CreateObject() { return new FCStaffListElement; }

uint32_t FCStaffListElement::ModeTag(STAFFLIST_MODES mode) {
    if (mode < 0 || mode >= static_cast<int>(sizeof kModeTags / sizeof kModeTags[0])) return 0;
    return kModeTags[mode];
}

int16_t FCStaffListElement::GetStaff() const { return le::i16(_record, 0); }
void FCStaffListElement::SetStaff(int16_t staff) {
    le::put16(_record, 0, static_cast<uint16_t>(staff));
}

const char* FCStaffListElements::ClassName() { return "FCStaffListElements"; }

FCStaffListElement* FCStaffListElements::CreateElement() { return new FCStaffListElement; }

bool FCStaffListElements::HoldsStaff(int16_t staff) const {
    for (int32_t i = 0; i < GetCount(); ++i) {
        auto* element = static_cast<FCStaffListElement*>(GetItemAt(i));
        if (element && element->GetStaff() == staff) return true;
    }
    return false;
}
