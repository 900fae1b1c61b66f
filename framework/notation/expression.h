// Expression assignments: one placement of an expression in a measure, and
// the placements of one cell.
#pragma once

#include <cstdint>

#include "hostbinding/recordtags.h"
#include "framework/core/basedata.h"
#include "framework/core/collection.h"
#include "framework/core/embeddedrecord.h"
#include "framework/notation/stafflist.h"

class FCTextExpressionDef;

// The item number is the measure, the incidences number the measure's
// assignments from 0. An assignment is attached to one staff and may also
// show on the staves of a staff list. A new assignment is a zero record,
// ready to be placed.
class FCExpression : public __FCEmbeddedRecord<__FCInciOther, 24> {
public:
    static constexpr uint32_t kTag = kExpressionTag;

    FCExpression();
    const char* ClassName() override;
    uint32_t Tag() override;
    __FCBaseData* CreateObject() override;

    // Null for a shape expression; otherwise its definition, loaded if the host
    // has it. A definition that could not be loaded comes back with data size
    // 0 and must not be used for its record. The caller owns it.
    FCTextExpressionDef* CreateTextExpressionDef();
    // Points the assignment at a stored definition and makes it a text
    // expression; false for null or a definition without a number. Not saved.
    bool AssignTextExpressionDef(FCTextExpressionDef* definition);
    // Marks the cell's measure as holding expressions and creates this
    // assignment as its next incidence, attached to the cell's staff and to no
    // staff list. False when the measure does not exist (nothing is written)
    // or the host refuses the assignment.
    bool SaveNewToCell(FCCell* cell);
    // True on the attached staff in every mode; otherwise only through the
    // staff list, read from the family the mode selects (mode 0 reads none).
    bool IsVisibleOnStaff(int16_t staff, FCStaffListElement::STAFFLIST_MODES mode);

    uint16_t GetMeasure();
    uint16_t GetDefinitionNumber() const;
    void SetDefinitionNumber(uint16_t definition);
    int16_t GetAttachedStaff() const;
    void SetAttachedStaff(int16_t staff);
    // Set: the definition number names a shape, not a text expression.
    bool IsShape() const;
    void SetShape(bool shape);
    // 0 = no staff list.
    uint16_t GetStaffListNumber() const;
    void SetStaffListNumber(uint16_t list);
};

class FCExpressions : public __FCCollectionInciOther {
public:
    const char* ClassName() override;
    FCExpression* CreateElement() override;
    // Replaces the content with the assignments of the cell's measure that show
    // on the cell's staff, in incidence order; the walk stops at the first
    // incidence the host does not have. A null cell leaves the collection empty.
    virtual void LoadAllInCell(FCCell* cell, FCStaffListElement::STAFFLIST_MODES mode);
};
