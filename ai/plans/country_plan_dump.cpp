// The country plan's debug lines (aiLog) and its labels over the country and the units that work
// for it. Nothing of the plan changes.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "ai/base/ai_utilities.h"
#include "ai/base/kind_tables.h"
#include "ai/plans/country_plan.h"
#include "model/countries/country.h"
#include "model/links/view_event.h"

namespace {

// Text past 255 characters is cut to fit the buffer, so lines of unbounded length are built by
// appending many short results to a string. The arguments are unchecked varargs, so strings must
// be passed as c_str().
std::string DumpFormat(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

void LabelCountry(int32_t id, const std::string& text) {
    XViewEvent event;
    event.kind = kViewEventUnitMessage;
    event.executor = CountryUid(id);
    event.text = text;
    ai2ShowDebugEvent(event);
}

std::string UnitText(const ai2RealUnit& u) {
    return DumpFormat("%s(%d) ", ai2KindTag(u.GetKind()).c_str(), u.GetUnitId());
}

// The "V-" prefix tells a purchase from a real unit: the number in brackets is then a country id,
// not a unit id, and 0 stands for no country.
std::string PurchaseText(const ai2MyVirtualUnit& u) {
    return DumpFormat("V-%s(%d) ", ai2KindTag(u.GetKind()).c_str(), u.GetCountry() ? u.GetCountry()->id : 0);
}

std::string MoneyText(const ai2MoneyResource& m) {
    return DumpFormat("M(%d) ", m.GetCountry() ? m.GetCountry()->id : 0);
}

}  // namespace

void ai2Plan::Dump() const {
    const int32_t id = GetCountryId();
    // When both strengths together are below 0.01 the country gets its short label only; nothing
    // goes to the log.
    if (GetOwnStrength() + GetEnemyStrength() < 0.01) {
        LabelCountry(id, DumpFormat("%d(%.1f-%.1f) %.2f", id, OwnNeed(), EnemyNeed(), balance));
        return;
    }
    // T marks a plan with more than one target and D one in defence mode. After the balance comes
    // each side's strength with its contribution in brackets, own side first.
    const std::string header = DumpFormat("%d(%.1f-%.1f)%s%s%s %.2f : %.1f(%.1f) vs %.1f(%.1f)", id, OwnNeed(),
                                          EnemyNeed(), targets.size() > 1 ? "T" : "", defenceMode == 1 ? "D" : "",
                                          invasion == 0 ? "I" : "", balance, GetOwnStrength(), ownContribution,
                                          GetEnemyStrength(), enemyContribution);
    aiLog(header);
    LabelCountry(id, header);

    const std::string countryLabel = DumpFormat("%d", id);
    if (!ownUnits.empty() || !enemyUnits.empty()) {
        std::string line;
        for (const ai2RealUnit* u : ownUnits) line += UnitText(*u);
        line += "vs ";
        for (const ai2RealUnit* u : enemyUnits) line += UnitText(*u);
        for (const ai2RealUnit* u : ownUnits) u->ShowLabel(countryLabel);
        for (const ai2RealUnit* u : enemyUnits) u->ShowLabel(countryLabel);
        aiLog(line);
    }
    if (!purchases.empty() || !ownMoney.empty() || !enemyMoney.empty()) {
        std::string line;
        for (const ai2MyVirtualUnit* u : purchases) line += PurchaseText(*u);
        for (const ai2MoneyResource* m : ownMoney) line += MoneyText(*m);
        line += "vs ";
        for (const ai2MoneyResource* m : enemyMoney) line += MoneyText(*m);
        aiLog(line);
    }

    std::vector<ai2TransportRecord> records;
    // ArrangeTransports is not const in the plan interface, so the cast is needed to call it from
    // here. The records land in a local list that serves only the lines below.
    const_cast<ai2Plan*>(this)->ArrangeTransports(records);
    for (const ai2TransportRecord& r : records) {
        std::string line = DumpFormat("%s(%d) :", ai2KindTag(r.transport->GetKind()).c_str(), r.transport->GetUnitId());
        // The log line starts with the transport's tag and id, while the label starts with the
        // country id, since it is shown on the transport itself.
        std::string label = DumpFormat("%d :", id);
        for (const ai2RealUnit* u : r.units) {
            const std::string text = DumpFormat(" %s(%d)", ai2KindTag(u->GetKind()).c_str(), u->GetUnitId());
            line += text;
            label += text;
        }
        for (const ai2MyVirtualUnit* u : r.purchases) {
            const std::string text = DumpFormat(" V-%s(%d)", ai2KindTag(u->GetKind()).c_str(),
                                                u->GetCountry() ? u->GetCountry()->id : 0);
            line += text;
            label += text;
        }
        aiLog(line);
        r.transport->ShowLabel(label);
    }

    // Target lines are written only for a plan whose header carries the T.
    if (targets.size() <= 1) return;
    for (size_t k = 0; k < targets.size(); ++k) {
        const ai2Target& t = *targets[k];
        // Targets are numbered by their place in the list from 0, so the second target of country
        // 12 is labelled 12_1.
        const std::string label = DumpFormat("%d_%d", id, static_cast<int32_t>(k));
        std::string line;
        for (const ai2RealUnit* u : t.ownUnits) line += UnitText(*u);
        for (const ai2MyVirtualUnit* u : t.purchases) line += PurchaseText(*u);
        for (const ai2MoneyResource* m : t.ownMoney) line += MoneyText(*m);
        line += "vs ";
        for (const ai2RealUnit* u : t.enemyUnits) line += UnitText(*u);
        // Transports are left out so that no target label follows the load label shown on them
        // above.
        for (const auto* list : {&t.ownUnits, &t.enemyUnits})
            for (const ai2RealUnit* u : *list)
                if (!ai2KindIsTransport(u->GetKind())) u->ShowLabel(label);
        // A target that holds nothing but purchases or money is not logged.
        if (!t.ownUnits.empty() || !t.enemyUnits.empty()) aiLog(line);
    }
}
