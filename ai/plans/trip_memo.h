#pragma once
// The transport trips the plans have planned while the transports are handed out. Handing out
// asks the same plan about the same transport and passengers again and again (every round of the
// regret assignment re-rates the transports no plan holds yet, and the commitment plans the
// chosen load once more), and nothing a trip reads changes between those questions except the
// set-up hexes other plans reserve. A trip is kept with the reservations it read and given back
// only while each still holds, so the answer is always the one a new search would give.
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/grid/xpos.h"

class ai2GenericUnit;
class ai2MyVirtualUnit;

struct ai2TripKey {
    const void* plan = nullptr;
    const ai2GenericUnit* transport = nullptr;
    std::vector<const ai2GenericUnit*> passengers;
    std::vector<XPOS> positions;  // as given to the trip
    double extraTurns = 0.0;

    bool operator==(const ai2TripKey& o) const {
        return plan == o.plan && transport == o.transport && passengers == o.passengers &&
               positions == o.positions && std::memcmp(&extraTurns, &o.extraTurns, sizeof extraTurns) == 0;
    }
    uint64_t Hash() const {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
        mix(reinterpret_cast<uintptr_t>(plan));
        mix(reinterpret_cast<uintptr_t>(transport));
        for (const ai2GenericUnit* p : passengers) mix(reinterpret_cast<uintptr_t>(p));
        for (XPOS p : positions) mix((static_cast<uint64_t>(static_cast<uint32_t>(p.x)) << 32) ^ static_cast<uint32_t>(p.y));
        uint64_t bits = 0;
        std::memcpy(&bits, &extraTurns, sizeof bits);
        mix(bits);
        return h;
    }
};

struct ai2Trip {
    std::vector<double> first;
    std::vector<double> second;
    std::vector<XPOS> positions;  // as the trip filled them in
    XPOS end = kNoPos;
    // Every set-up hex the trip looked at, with the planned unit that held it then.
    std::vector<std::pair<XPOS, const ai2MyVirtualUnit*>> reservations;
};

class ai2TripMemo {
public:
    // Trips are kept only between Open and Close: the units they name live as long as the pass.
    void Open() {
        trips_.clear();
        open_ = true;
    }
    void Close() {
        trips_.clear();
        open_ = false;
    }
    bool IsOpen() const { return open_; }

    // The trip planned for the key, while every reservation it read still holds; else null.
    template <class ReservationGrid>
    const ai2Trip* Find(const ai2TripKey& key, const ReservationGrid& grid) const {
        if (!open_) return nullptr;
        auto [from, to] = trips_.equal_range(key.Hash());
        for (auto it = from; it != to; ++it) {
            if (!(it->second.first == key)) continue;
            const ai2Trip& trip = it->second.second;
            for (const auto& [hex, holder] : trip.reservations)
                if (grid.At(hex) != holder) return nullptr;
            return &trip;
        }
        return nullptr;
    }

    void Store(ai2TripKey key, ai2Trip trip) {
        if (!open_) return;
        const uint64_t hash = key.Hash();
        auto [from, to] = trips_.equal_range(hash);
        for (auto it = from; it != to; ++it) {
            if (it->second.first == key) {
                it->second.second = std::move(trip);
                return;
            }
        }
        trips_.emplace(hash, std::make_pair(std::move(key), std::move(trip)));
    }

private:
    bool open_ = false;
    std::unordered_multimap<uint64_t, std::pair<ai2TripKey, ai2Trip>> trips_;
};
