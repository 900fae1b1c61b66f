// Objects backed by one host record, and the record families that fix how
// the record is addressed inside the host.
#pragma once

#include <cstdint>

#include "abi/lebytes.h"
#include "framework/core/fcbase.h"

// Base of every object that mirrors one host record: owns the record bytes,
// knows the record's tag and address, and carries out load, save, create,
// delete and step-to-next through the binding layer.
//
// The host is outside the plug-in, so nothing it reports is trusted to fit:
// a load never hands the host a capacity beyond the buffer, a reported size is
// clamped to what the buffer holds, and a save never offers more bytes than
// the buffer holds. Objects are not copyable; copies are made with CloneFrom.
class __FCBaseData : public __FCBase {
public:
    // Inline, like the root's: every clone a collection loads is built and
    // destroyed through them.
    __FCBaseData()
        : _customtag(0), _datablock(nullptr), _loadedsize(0), _dataid{}, _ownedcopy(nullptr),
          _ownedsize(0) {}
    ~__FCBaseData() override { delete[] _ownedcopy; }
    __FCBaseData(const __FCBaseData&) = delete;
    __FCBaseData& operator=(const __FCBaseData&) = delete;

    const char* ClassName() override;

    // --- what a concrete record class declares -------------------------
    // The record type's four-character code (first character in the top byte).
    virtual uint32_t Tag() = 0;
    // Version word passed last on every host call.
    virtual uint32_t EnigmaVersion();
    // Capacity asked of the host when loading; the buffer Allocate gives must
    // hold at least this many bytes.
    virtual int32_t DataSizeLoad() = 0;
    // Bytes offered to the host on save and create (never more than the
    // buffer holds: the base clamps).
    virtual int32_t DataSizeSave();
    // Storage the data buffer is to point at: an embedded area, or a new heap
    // block for dynamic-size classes.
    virtual void* Allocate() = 0;
    // Releases what Allocate returned (dynamic classes; they also set the data
    // size to 0). A dynamic class's destructor releases through ClearData(),
    // which knows the copy the base CloneMemoryFrom made and frees it itself.
    virtual void Deallocate();
    virtual bool IsDynamicSize();
    // A new default-constructed heap object of the same class; caller owns it.
    // Null for classes that cannot be cloned.
    virtual __FCBaseData* CreateObject() = 0;
    // Copies the source's record bytes; the base takes an owned heap copy.
    virtual void CloneMemoryFrom(__FCBaseData* source);

    // --- lifecycle -----------------------------------------------------
    virtual bool Save();
    virtual bool LoadFirst() = 0;
    virtual bool LoadNext();

    // Loads the record named by the block; false (and empty) when the host
    // refuses or delivers nothing.
    bool LoadDataBlock();
    // Whether the host holds a record at the block, asked for its size alone;
    // it answers so for a record it would deliver short or not at all. The
    // host refuses the question like a load: a refusal reads as no record.
    bool IsStored();
    bool DeleteData();
    void ClearData();
    void CloneFrom(__FCBaseData* source);
    // A new heap copy of this object, or null when the class cannot be
    // cloned; the caller owns it.
    __FCBaseData* CreateClone();

    uint32_t GetCustomTag() const { return _customtag; }
    void SetCustomTag(uint32_t tag) { _customtag = tag; }
    // Number of record bytes held; 0 when nothing is loaded.
    int32_t GetLoadedSize() const { return _loadedsize; }
    void* GetDataPtr() const { return _datablock; }

    // The 8-byte addressing block, four little-endian 16-bit words; an index
    // outside 0..3 reads 0 and writes nothing.
    // Inline: every load, walk step and save sets or reads them, and the
    // indexes are nearly always constants the bound check folds away.
    uint16_t GetBlockWord(int32_t index) const {
        if (index < 0 || index > 3) return 0;
        return le::u16(_dataid, 2 * static_cast<size_t>(index));
    }
    void SetBlockWord(int32_t index, uint16_t value) {
        if (index < 0 || index > 3) return;
        le::put16(_dataid, 2 * static_cast<size_t>(index), value);
    }

protected:
    // Asks the host to create the record at the current block (the common
    // step of every SaveNew, which refuses an empty object itself before it
    // touches the block). On success the block holds the numbers the host
    // assigned.
    bool _CreateData();

    uint32_t _customtag;
    void* _datablock;
    int32_t _loadedsize;
    uint8_t _dataid[8];

private:
    // Bytes the current buffer can hold.
    int32_t _BufferCapacity();
    void _ReleaseOwnedCopy();

    // Heap bytes taken by the base CloneMemoryFrom; released with the object.
    uint8_t* _ownedcopy;
    int32_t _ownedsize;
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
    // Creates a new record with a number the host assigns (read it back with
    // GetItemNo); false on an empty object, which leaves the block untouched.
    virtual bool SaveNew();
    virtual uint16_t GetItemNo();
    bool LoadFirst() override;
};

// Several records per item number: incidences 0, 1, 2, ...
class __FCInciOther : public __FCOther {
public:
    virtual bool Load(uint16_t item, int16_t incidence);
    // Appends a new incidence to item; false on an empty object.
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
    // Incidence 0 at the cell; false without a cell.
    bool LoadFirst() override;
    // The next incidence at the same cell; on failure the block keeps the
    // incidence that loaded last.
    bool LoadNext() override;
    // Creates a new incidence at the cell, also from an empty object.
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
    // The 12-byte raw record 'o','t',c1,c2 at item -2, incidence 0, read into
    // or written from the caller's 12 bytes; the object's own fields stay.
    // A raw record the host delivers short fails the load: its missing words
    // would read as zeros, and a save would write them back.
    bool _LoadPrefsInci(char c1, char c2, int16_t* record);
    bool _SavePrefsInci(char c1, char c2, int16_t* record);
    // Whether the host holds that raw record, asked as IsStored asks.
    bool _IsPrefsInciStored(char c1, char c2);
};

// Two item numbers, incidence 0.
class __FCNoInciDetail : public __FCBaseData {
public:
    bool Load(uint16_t item1, uint16_t item2);
    // A new record under item1 with a second number the host assigns.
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
    // The host's instrument number, not a slot.
    int32_t GetStaff() const { return _staff; }
    // The longest of the cell's counted layers in duration units, 0 when none
    // of them holds entries. layer -1 counts every layer, 0 the layers the host
    // shows, 1, 2, ... that one layer. Every frame loaded is freed again.
    int32_t CalcEntryDuration(int32_t layer);

private:
    int32_t _measure;
    int32_t _staff;
};
