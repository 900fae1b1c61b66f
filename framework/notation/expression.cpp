#include "framework/notation/expression.h"

#include <memory>

#include "framework/layout/measure.h"
#include "framework/notation/textexpressiondef.h"
#include "abi/lebytes.h"

namespace {

const int32_t kDefinition = 0;
const int32_t kAttachedStaff = 8;
const int32_t kFlags = 10;
const int32_t kStaffList = 14;
const uint16_t kShapeBit = 0x2000;
// The measure's me-word bit that tells the host the measure holds expressions.
const uint16_t kHasExpressionsBit = 0x4000;

} // namespace

FCExpression::FCExpression() { _HoldRecord(); }

const char* FCExpression::ClassName() { return "FCExpression"; }
uint32_t FCExpression::Tag() { return kTag; }
__FCBaseData* FCExpression::CreateObject() { return new FCExpression; }

uint16_t FCExpression::GetMeasure() { return GetBlockWord(0); }

uint16_t FCExpression::GetDefinitionNumber() const { return le::u16(_record, kDefinition); }
void FCExpression::SetDefinitionNumber(uint16_t definition) {
    le::put16(_record, kDefinition, definition);
}
int16_t FCExpression::GetAttachedStaff() const { return le::i16(_record, kAttachedStaff); }
void FCExpression::SetAttachedStaff(int16_t staff) {
    le::put16(_record, kAttachedStaff, static_cast<uint16_t>(staff));
}
bool FCExpression::IsShape() const { return (le::u16(_record, kFlags) & kShapeBit) != 0; }
void FCExpression::SetShape(bool shape) {
    uint16_t flags = le::u16(_record, kFlags);
    Set16BitFlag(&flags, kShapeBit, shape);
    le::put16(_record, kFlags, flags);
}
uint16_t FCExpression::GetStaffListNumber() const { return le::u16(_record, kStaffList); }
void FCExpression::SetStaffListNumber(uint16_t list) { le::put16(_record, kStaffList, list); }

FCTextExpressionDef* FCExpression::CreateTextExpressionDef() {
    if (IsShape()) return nullptr;
    auto* definition = new FCTextExpressionDef;
    definition->Load(GetDefinitionNumber());
    return definition;
}

bool FCExpression::AssignTextExpressionDef(FCTextExpressionDef* definition) {
    if (!definition || definition->GetItemNo() == 0) return false;
    SetDefinitionNumber(definition->GetItemNo());
    SetShape(false);
    return true;
}

bool FCExpression::SaveNewToCell(FCCell* cell) {
    if (!cell) return false;
    const auto measureNumber = static_cast<uint16_t>(cell->GetMeasure());
    FCMeasure measure;
    if (!measure.Load(measureNumber)) return false;
    measure._SetMeFlag(kHasExpressionsBit, true);
    measure.Save();
    SetStaffListNumber(0);
    SetAttachedStaff(static_cast<int16_t>(cell->GetStaff()));
    return SaveNew(measureNumber);
}

bool FCExpression::IsVisibleOnStaff(int16_t staff, FCStaffListElement::STAFFLIST_MODES mode) {
    if (staff == GetAttachedStaff()) return true;
    if (GetStaffListNumber() == 0 || mode == 0) return false;
    FCStaffListElements list;
    list.SetCustomTag(FCStaffListElement::ModeTag(mode));
    list.LoadAllForItem(GetStaffListNumber());
    return list.HoldsStaff(staff);
}

const char* FCExpressions::ClassName() { return "FCExpressions"; }

FCExpression* FCExpressions::CreateElement() { return new FCExpression; }

void FCExpressions::LoadAllInCell(FCCell* cell, FCStaffListElement::STAFFLIST_MODES mode) {
    _FreeElements();
    if (!cell) return;
    std::unique_ptr<FCExpression> prototype(_Prepared(CreateElement()));
    const auto measure = static_cast<uint16_t>(cell->GetMeasure());
    const auto staff = static_cast<int16_t>(cell->GetStaff());
    for (int32_t incidence = 0; incidence <= INT16_MAX; ++incidence) {
        if (!prototype->Load(measure, static_cast<int16_t>(incidence))) return;
        if (prototype->IsVisibleOnStaff(staff, mode)) _AddCloneOf(prototype.get());
    }
}
