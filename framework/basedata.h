// Objects backed by one host record, and the record families that fix how
// the record is addressed inside the host.
#pragma once

#include <cstdint>

#include "fcbase.h"

// Base of every object that mirrors one host record: owns the record bytes,
// knows the record's tag and address, and carries out load, save, create,
// delete and step-to-next through the binding layer.
class __FCBaseData : public __FCBase {
public:
    __FCBaseData();
    ~__FCBaseData() override;

    const char* ClassName() override;

    // --- what a concrete record class declares -------------------------
    virtual uint32_t Tag() = 0;
    virtual uint32_t EnigmaVersion();
    // Capacity asked of the host when loading.
    virtual int32_t DataSizeLoad() = 0;
    virtual int32_t DataSizeSave();
    // Storage the data buffer points at: an embedded area, or a new heap
    // block for dynamic-size classes.
    virtual void* Allocate() = 0;
    virtual void Deallocate();
    virtual bool IsDynamicSize();
    // A new default-constructed heap object of the same class; caller owns it.
    virtual __FCBaseData* CreateObject() = 0;
    virtual void CloneMemoryFrom(__FCBaseData* source);

    // --- lifecycle -----------------------------------------------------
    virtual bool Save();
    virtual bool LoadFirst() = 0;
    virtual bool LoadNext();

    bool LoadDataBlock();
    bool DeleteData();
    void ClearData();
    void CloneFrom(__FCBaseData* source);
    // A new heap copy of this object; the caller owns it.
    __FCBaseData* CreateClone();

    uint32_t GetCustomTag() const { return _customtag; }
    void SetCustomTag(uint32_t tag) { _customtag = tag; }
    // Number of record bytes held; 0 when nothing is loaded.
    int32_t GetLoadedSize() const { return _loadedsize; }
    void* GetDataPtr() const { return _datablock; }

    // The 8-byte addressing block, four little-endian 16-bit words.
    uint16_t GetBlockWord(int index) const;
    void SetBlockWord(int index, uint16_t value);
    void* GetBlockPtr() { return _dataid; }

protected:
    // The common step of every SaveNew: refuses an empty object unless
    // checkSize is false, then asks the host to create the record at the
    // current block and takes back the numbers the host assigned.
    bool _CreateData(bool checkSize = true);

    uint32_t _customtag;
    void* _datablock;
    int32_t _loadedsize;
    uint8_t _dataid[8];

private:
    // Heap bytes taken by the base CloneMemoryFrom; released with the object.
    uint8_t* _ownedcopy;
};

// Records addressed by item number and incidence.
class __FCOther : public __FCBaseData {
public:
    const char* ClassName() override;
};

// One record per item number; incidence always 0.
class __FCNoInciOther : public __FCOther {
public:
    const char* ClassName() override;
    virtual bool Load(uint16_t item);
    virtual bool SaveAs(uint16_t item);
    virtual bool SaveNew();
    virtual uint16_t GetItemNo();
    bool LoadFirst() override;
};

// Several records per item number: incidences 0, 1, 2, ...
class __FCInciOther : public __FCOther {
public:
    virtual bool Load(uint16_t item, int16_t incidence);
    virtual bool SaveNew(uint16_t item);
    // Always false: these records are loaded per item.
    bool LoadFirst() override;
};

class FCCell;

// Records attached to one cell (staff, measure), with incidences.
class __FCCellDetail : public __FCBaseData {
public:
    __FCCellDetail();
    const char* ClassName() override;
    bool LoadFirst() override;
    bool LoadNext() override;
    bool SaveNew();
    // Not owned; set by the owner before any load.
    void SetCell(FCCell* cell) { _cell = cell; }
    FCCell* GetCell() const { return _cell; }

private:
    FCCell* _cell;
};

// Preference records by item number.
class __FCPrefsBase : public __FCBaseData {
public:
    virtual bool Load(int16_t item);
    bool LoadFirst() override;

protected:
    // The 12-byte raw record 'o','t',c1,c2 at item -2, incidence 0.
    bool _LoadPrefsInci(char c1, char c2, int16_t* record);
    bool _SavePrefsInci(char c1, char c2, int16_t* record);
};

// Two item numbers, incidence 0.
class __FCNoInciDetail : public __FCBaseData {
public:
    bool Load(uint16_t item1, uint16_t item2);
    bool SaveNew(uint16_t item1);
};

// Item number and incidence.
class __FCInci : public __FCBaseData {
public:
    bool Load(uint16_t item, int16_t incidence);
};

// Item number alone.
class __FCGlobals : public __FCBaseData {
public:
    bool Load(int16_t item);
};

// One measure of one staff: the address of cell-attached records.
class FCCell : public __FCBase {
public:
    FCCell(int32_t measure, int32_t staff);
    ~FCCell() override;
    const char* ClassName() override;
    int32_t GetMeasure() const { return _measure; }
    int32_t GetStaff() const { return _staff; }

private:
    int32_t _measure;
    int32_t _staff;
};
