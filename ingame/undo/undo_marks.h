#pragma once
// The marks on the board that an undo takes back with the commands: the fire arrows of the shots
// and the flags on the capitals.
#include <cstdint>
#include <vector>

struct XFireRecord;

class XUndoMarks {
public:
    virtual ~XUndoMarks() = default;

    // The next phase change of the main history leads into combat.
    virtual bool IsCombatPhaseRecorded() = 0;
    // The arrow key of a shot; false when the ids do not fit the key.
    virtual bool FireArrowKeyOf(const XFireRecord& shot, int32_t* key) = 0;
    // Drops the shots both lists hold; the arrows of shots only the first holds are queued for
    // removal. Whether either list still holds shots.
    virtual int32_t DiffFireArrows(int32_t unitId, std::vector<XFireRecord>& before,
                                   std::vector<XFireRecord>& after) = 0;
    virtual void ShowFireArrowsOfUnit(int32_t unitId) = 0;
    virtual void RemoveAllFireArrows() = 0;
    // The capital's flag rebuilt from the old flag bits to the new ones.
    virtual void SetCapitalFlag(int32_t countryUid, int32_t oldFlags, int32_t newFlags) = 0;
};
