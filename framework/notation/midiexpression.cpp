#include "framework/notation/midiexpression.h"

FCMidiExpression::FCMidiExpression() { _HoldRecord(); }

const char* FCMidiExpression::ClassName() { return "FCMidiExpression"; }
uint32_t FCMidiExpression::Tag() { return kTag; }
int32_t FCMidiExpression::DataSizeSave() { return kRecordSize; }
__FCBaseData* FCMidiExpression::CreateObject() { return new FCMidiExpression; }
