// Multimeasure rests of the current part, and the preference that decides
// whether a new piece cuts them.
#pragma once

#include <cstdint>

#include "hostbinding/recordtags.h"
#include "framework/core/basedata.h"
#include "framework/core/collection.h"
#include "framework/core/embeddedrecord.h"

// Item = the rest's first measure; the rest covers item ... end measure - 1.
class FCMultiMeasureRest : public __FCEmbeddedRecord<__FCNoInciOther, 24> {
public:
    static constexpr uint32_t kTag = kMultiMeasureRestTag;

    const char* ClassName() override;
    uint32_t Tag() override;
    __FCBaseData* CreateObject() override;
    // The first rest after item 0, so a rest at measure 1 is found too.
    bool LoadFirst() override;
    // Always false, nothing written: rests are written under a chosen first
    // measure with SaveAs, never through the host's create call.
    bool SaveNew() override;

    // The item number; setting it readdresses the object for the next Save.
    int16_t GetStartMeasure();
    void SetStartMeasure(int16_t measure);
    // Exclusive: the first measure after the rest.
    int16_t GetEndMeasure() const;
    void SetEndMeasure(int16_t measure);
};

// Every multimeasure rest of the current part, in the host's order.
class FCMultiMeasureRests : public __FCCollectionData {
public:
    const char* ClassName() override;
    FCMultiMeasureRest* CreateElement() override;
};

// The multimeasure-rest preferences: a main record carried whole, and a flag
// kept in a raw preference record of its own.
class FCMultiMeasureRestPrefs : public __FCEmbeddedRecord<__FCPrefsBase, 24> {
public:
    static constexpr uint32_t kTag = kMultiMeasureRestPrefsTag;

    FCMultiMeasureRestPrefs();
    const char* ClassName() override;
    uint32_t Tag() override;
    __FCBaseData* CreateObject() override;
    void CloneMemoryFrom(__FCBaseData* source) override;
    // Main record first, then the flag; any failure leaves the flag unchanged.
    bool Load(int16_t item) override;
    // Main record first, then the flag, keeping the flag record's other bytes.
    bool Save() override;
    // Whether the host holds the flag's record, asked for its size alone: a
    // load it refuses fails like one of a document without the record.
    bool IsFlagStored();

    // False after construction; a set flag means new pieces leave rests alone.
    bool GetPrefsFlag() const { return _prefsflag; }
    void SetPrefsFlag(bool on) { _prefsflag = on; }

private:
    bool _prefsflag;
};
