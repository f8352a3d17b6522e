/*
 * Writes and reads the two unit id lists of a saved country plan, each as a count followed by its
 * ids, and stops at the first failed stream call.
 */
#include "ai/plans/saved_country_plan.h"

#include "model/serial_io.h"

namespace {

// Unit ids of both sides lie in 1..8191: no plan lists more units than that.
constexpr int32_t kMaxListedUnits = 8192;

bool WriteIds(XStream& stream, const std::vector<int32_t>& ids) {
    if (!serial::WriteI32(stream, static_cast<int32_t>(ids.size()))) return false;
    for (int32_t id : ids)
        if (!serial::WriteI32(stream, id)) return false;
    return true;
}

bool ReadIds(XStream& stream, std::vector<int32_t>& ids) {
    int32_t count = 0;
    if (!serial::ReadI32(stream, count)) return false;
    if (count < 0 || count > kMaxListedUnits) return false;
    const int64_t remaining = stream.Remaining();
    // A count of 100 needs 400 bytes left in the stream. A negative remainder skips this test,
    // which leaves the cap of 8192 as the limit on the allocation.
    if (remaining >= 0 && static_cast<int64_t>(count) * 4 > remaining) return false;
    ids.resize(static_cast<size_t>(count));
    for (int32_t& id : ids)
        if (!serial::ReadI32(stream, id)) return false;
    return true;
}

}  // namespace

bool WriteSavedCountryPlan(XStream& stream, const ai2SavedCountryPlan& plan) {
    return WriteIds(stream, plan.ownUnits) && WriteIds(stream, plan.enemyUnits);
}

bool ReadSavedCountryPlan(XStream& stream, ai2SavedCountryPlan& plan) {
    // Both lists are read into locals first, so a failure in the second leaves plan as it was.
    std::vector<int32_t> own;
    std::vector<int32_t> enemy;
    if (!ReadIds(stream, own) || !ReadIds(stream, enemy)) return false;
    plan.ownUnits = std::move(own);
    plan.enemyUnits = std::move(enemy);
    return true;
}
