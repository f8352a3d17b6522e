#pragma once
// What the computer player's plans hold and spend: an existing unit on the map, a unit it plans to
// buy, or one unit of a country's money in one purchase slot of one turn. Plans keep pointers; the
// plan manager (units, money) or the holding plan (planned units) owns each resource.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "model/grid/xpos.h"

class XCountry;
class XGameData;
class XUnit;
class ai2GenericPlan;
class ai2MoneyResource;
class ai2GenericUnit;
class ai2RealUnit;
class ai2MyVirtualUnit;

class ai2Resource {
public:
    virtual ~ai2Resource() = default;
    virtual ai2MoneyResource* AsMoneyResource() { return nullptr; }
    virtual const ai2MoneyResource* AsMoneyResource() const { return nullptr; }
    virtual ai2GenericUnit* AsGenericUnit() { return nullptr; }
    virtual const ai2GenericUnit* AsGenericUnit() const { return nullptr; }
    virtual ai2RealUnit* AsRealUnit() { return nullptr; }
    virtual const ai2RealUnit* AsRealUnit() const { return nullptr; }
    virtual ai2MyVirtualUnit* AsMyVirtualUnit() { return nullptr; }
    virtual const ai2MyVirtualUnit* AsMyVirtualUnit() const { return nullptr; }
    virtual double GetWorth() const = 0;
    virtual int32_t GetTurn() const = 0;
    // The turn from which it can act: money of the deployment or disclose slot buys units that
    // act a turn later; an own unit collected after combat acts next turn.
    virtual int32_t GetReadyTurn() const = 0;
    virtual bool IsOwn() const = 0;

    ai2GenericPlan* owner = nullptr;
};

using ai2ResourceList = std::list<ai2Resource*>;

class ai2MoneyResource : public ai2Resource {
public:
    ai2MoneyResource(bool own, XCountry* country, int32_t slot, int32_t turn)
        : own_(own ? 1 : 0), country_(country), slot_(slot), turn_(turn) {}
    ai2MoneyResource* AsMoneyResource() override { return this; }
    const ai2MoneyResource* AsMoneyResource() const override { return this; }
    double GetWorth() const override { return 1.0; }
    int32_t GetTurn() const override { return turn_; }
    int32_t GetReadyTurn() const override { return turn_ + (slot_ != 0 ? 1 : 0); }
    bool IsOwn() const override { return own_ != 0; }
    XCountry* GetCountry() const { return country_; }
    int32_t GetSlot() const { return slot_; }

private:
    uint8_t own_;
    XCountry* country_;
    int32_t slot_;
    int32_t turn_;
};

// A unit resource answers the unit facts by its kind (the kind tables), or by its unit.
class ai2GenericUnit : public ai2Resource {
public:
    ai2GenericUnit* AsGenericUnit() override { return this; }
    const ai2GenericUnit* AsGenericUnit() const override { return this; }
    virtual int32_t GetTransport() const;
    virtual int32_t GetMovementClass() const;
    virtual int32_t GetTypeMP() const;
    virtual int32_t GetTypeHP() const;
    virtual int32_t GetWD() const;
    virtual int32_t GetWD2() const;
    virtual int32_t GetWR() const;
    virtual int32_t GetMinWR() const;
    virtual XPOS GetPosition() const { return kNoPos; }
    virtual int32_t GetCargoCount() const = 0;
    virtual void CollectCargo(ai2ResourceList& out) const = 0;
    virtual bool IsAboard() const = 0;
    virtual int32_t GetKind() const = 0;
};

class ai2RealUnit : public ai2GenericUnit {
public:
    ai2RealUnit(XUnit* unit, bool own, bool late) : unit_(unit), own_(own ? 1 : 0), late_(late ? 1 : 0) {}
    ai2RealUnit* AsRealUnit() override { return this; }
    const ai2RealUnit* AsRealUnit() const override { return this; }
    // (HP + WD) / (type HP + WD) of the type's value: damage lowers the worth.
    double GetWorth() const override;
    int32_t GetTurn() const override { return 0; }
    int32_t GetReadyTurn() const override { return late_; }
    bool IsOwn() const override { return own_ != 0; }
    int32_t GetTransport() const override;
    int32_t GetMovementClass() const override;
    int32_t GetTypeMP() const override;
    int32_t GetTypeHP() const override;
    int32_t GetWD() const override;
    int32_t GetWD2() const override;
    int32_t GetWR() const override;
    int32_t GetMinWR() const override;
    XPOS GetPosition() const override;
    int32_t GetCargoCount() const override;
    void CollectCargo(ai2ResourceList& out) const override;
    bool IsAboard() const override;
    int32_t GetKind() const override;

    int32_t GetFreeCapacity() const { return GetTransport() - GetCargoCount(); }
    double GetMark() const { return mark_; }
    void SetMark(double mark) { mark_ = mark; }
    double GetValue() const;
    int32_t GetMovePoints() const;
    int32_t GetHP() const;
    int32_t GetUnitId() const;
    int32_t GetBaseId() const;
    XUnit* GetUnit() const { return unit_; }
    void AddCargo(ai2RealUnit* carried) { cargo_.push_back(carried); }
    // Labels the unit on the battlefield with the text (the plans' debug dumps); nothing for a
    // unit aboard a carrier.
    void ShowLabel(const std::string& text) const;

    double lust = 1.0;
    double zeal = 1.0;
    double fear = 1.0;
    double addedValue = 0.0;
    uint8_t usable = 1;

private:
    double mark_ = 0.0;
    XUnit* unit_;
    uint8_t own_;
    uint8_t late_;
    std::list<ai2RealUnit*> cargo_;  // not owned
};

class ai2MyVirtualUnit : public ai2GenericUnit {
public:
    // Unless noCandidates is set, the candidate hexes are the country's hexes the kind can enter.
    ai2MyVirtualUnit(XGameData& game, int32_t kind, XCountry* country, int32_t slot, int32_t turn,
                     bool noCandidates);
    ai2MyVirtualUnit* AsMyVirtualUnit() override { return this; }
    const ai2MyVirtualUnit* AsMyVirtualUnit() const override { return this; }
    double GetWorth() const override;
    int32_t GetTurn() const override { return turn_; }
    int32_t GetReadyTurn() const override { return turn_ + (slot_ != 0 ? 1 : 0); }
    bool IsOwn() const override { return true; }
    XPOS GetPosition() const override { return position; }
    int32_t GetCargoCount() const override { return 0; }
    void CollectCargo(ai2ResourceList&) const override {}
    bool IsAboard() const override { return false; }
    int32_t GetKind() const override { return kind_; }

    int32_t CountPaymentsForTurn(int32_t turn) const;
    XCountry* GetCountry() const { return country_; }
    int32_t GetSlot() const { return slot_; }
    const XPosList& GetCandidates() const { return candidates_; }
    bool HasCandidates() const { return hasCandidates_ != 0; }
    // The set-up hex is fixed: later passes over the purchases do not choose another.
    void ClearHexChoice() { hasCandidates_ = 0; }
    // The money resources that pay for the unit (owned by the pass's pool, as every money
    // resource is); TakePayments hands them back and empties the list.
    void AddPayment(ai2MoneyResource* money) { payments_.push_back(money); }
    const std::vector<ai2MoneyResource*>& GetPayments() const { return payments_; }
    std::vector<ai2MoneyResource*> TakePayments() { return std::move(payments_); }

    XPOS position = kNoPos;
    uint8_t disposable = 0;
    int32_t scriptTag = 0;
    // The behaviour the bought unit will take over (a guerilla strike is all lust, no fear).
    double lust = 1.0;
    double zeal = 1.0;
    double fear = 1.0;

private:
    XPosList candidates_;
    int32_t kind_;
    XCountry* country_;
    int32_t slot_;
    int32_t turn_;
    std::vector<ai2MoneyResource*> payments_;
    uint8_t hasCandidates_ = 0;
};

// Resources of the side's units in the game's list order, appended to out: a unit carried by
// another collected unit (not a capital) joins its carrier's cargo.
void ai2CollectRealUnits(XGameData& game, bool own, std::vector<std::unique_ptr<ai2RealUnit>>& out);
