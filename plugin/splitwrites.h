// The write journal of one system split, and its undo.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/layout/freezesystem.h"
#include "framework/layout/staffsystems.h"
#include "framework/layout/systemstaff.h"
#include "plugin/keptbynumber.h"

// The writes of one split, each remembered with what it replaced, so that
// when the host refuses one the part's layout is put back as it was read: a
// half-done split leaves systems overlapping, measures in no system, or staff
// lists under the wrong system. Putting back writes only what was read, which
// a host that has just refused one write normally takes again.
class SplitWrites {
public:
    // Remembers the walk's systems from index first on, as they were read:
    // a copy of the first, which the split cuts, and the walk's own objects
    // for the later ones, which the split only saves under other numbers and
    // leaves as they are, so the walk must outlive the journal or be handed
    // to it (KeepWalk). Everything a split allocates for itself is allocated
    // here, before the first write, so running out of memory midway is rare;
    // it is undone too.
    SplitWrites(FCStaffSystems& systems, int first);

    // Takes the walk the journal was made from, for a journal kept after the
    // walk's owner is done with it.
    void KeepWalk(std::unique_ptr<FCStaffSystems> walk) { _walk = std::move(walk); }

    // Inline, like MoveListUp: a split makes one of each for every system
    // after the cut.
    bool SaveSystem(FCStaffSystem* system, uint16_t number) {
        _done.push_back({Kind::System, number});
        return system->SaveAs(number);
    }

    // Reads the freeze record stored at number, to be put back as it was;
    // the record as read, or null where there is none.
    FCFreezeSystem* ReadFreeze(uint16_t number);

    // Put back as ReadFreeze found it at number: the record, or none.
    bool SaveFreeze(FCFreezeSystem* freeze, uint16_t number);

    // Room for the lists read under numbers up to highest.
    void CoverLists(uint16_t highest);

    // Reads the staff list stored under number, before any write: it is
    // kept to be moved and to be put back. False when a staff of it came
    // short of its record (moved, the list would lose what the host kept
    // back), and when the host still holds a staff after the last one read:
    // a refused read ends a list like its last staff, and a list replaced by
    // that count would keep the staves after it.
    bool ReadList(uint16_t number);

    // Writes the list read under number one number up; both lists were read.
    bool MoveListUp(uint16_t number) {
        const auto target = static_cast<uint16_t>(number + 1);
        _done.push_back({Kind::List, target});
        return ReplaceList(target, _lists.At(number));
    }

    // Puts back everything written, latest first; true when every record is
    // as it was read. It allocates nothing, so a split that ran out of memory
    // is put back whole. Each record is put back on its own, so one the host
    // refuses leaves the others to be put back all the same. A refused
    // put-back is asked once more: a host that refused a write for a passing
    // reason takes it the second time, while one that refuses for good would
    // only refuse every further try too.
    bool Undo();

private:
    enum class Kind { System, Freeze, List };
    struct Step {
        Kind kind;
        uint16_t number;
    };
    using Originals = KeptByNumber<__FCBaseData>;

    // Whether the host reports a staff stored at that position of the list
    // number, asked for its size alone: it answers for a record it delivers
    // no byte of too.
    bool HoldsStaff(uint16_t number, int32_t position);

    bool PutBack(const Step& step);

    // The system read under number, or null where there was none.
    FCStaffSystem* SystemAsRead(uint16_t number) const {
        return number < _systemsAsRead.size() ? _systemsAsRead[number] : nullptr;
    }

    // The record as read (original) back under its number, or gone where
    // there was none (a null original).
    template <typename Record>
    static bool PutBack(Record* original, uint16_t number);

    // Replaces the staves stored under number by the list's: deletes as
    // many as are known to be stored there, from the top down so those
    // still to delete keep their positions, then appends the list's. The
    // count follows every write the host takes, so a replacement it cut
    // short, and the put-back after it, start from what is stored. Reads
    // nothing: a host that refuses reads still has its lists put back.
    bool ReplaceList(uint16_t number, FCSystemStaves& list);

    // The systems as read, by number: the first one's copy, the walk's
    // objects for the later ones.
    std::vector<FCStaffSystem*> _systemsAsRead;
    std::unique_ptr<FCStaffSystem> _firstAsRead;
    // The walk, once KeepWalk has taken it.
    std::unique_ptr<FCStaffSystems> _walk;
    Originals _freezes;
    KeptByNumber<FCSystemStaves> _lists;
    // How many staves each list number holds now, as read and then as written.
    std::vector<int32_t> _stored;
    // What the list questions and writes address their staves through: a
    // staff record of their own would be built and dropped at each.
    FCSystemStaff _staffScratch;
    std::vector<Step> _done;
};
