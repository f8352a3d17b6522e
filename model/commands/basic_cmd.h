#pragma once
// The base of every game command: a change to a running game that can be checked against the
// rules, applied, framed for saves and peers, read back, cloned and exported as a script line.
#include <cstdint>
#include <memory>

#include "core/base/streams/stream.h"

class XGameData;
class XMemoryStream;
class XUnit;
struct XPOS;

// Bodies larger than this are refused by writers and readers alike.
inline constexpr int32_t kMaxCommandBody = 2000;
// Version carried by new commands (XBombCmd and XTransferCmd carry 4).
inline constexpr int32_t kCommandVersion = 6;

class XBasicCmd {
public:
    XBasicCmd(int32_t typeId, int32_t version) : version_(version), typeId_(typeId) {}
    virtual ~XBasicCmd() = default;

    int32_t GetTypeId() const { return typeId_; }
    int32_t GetVersion() const { return version_; }
    void SetVersion(int32_t version) { version_ = version; }
    XGameData* GetOwner() const { return owner_; }
    void SetOwner(XGameData* owner) { owner_ = owner; }

    // One command frame: the body goes through a memory stream first so that its size is known.
    virtual int Write(XStream& out) const;
    // type id, version and body size (int32 LE each), then the body; 1 when all succeed. A body
    // over kMaxCommandBody bytes is refused: a reader would reject the frame.
    int WriteFramed(XStream& out, XMemoryStream& body) const;
    // Fills the fields from a frame body; 1 on success.
    virtual int Read(XStream& body);
    // 1 when applied; show is true when the in-game screen presents the change.
    virtual int Apply(bool show);
    virtual int32_t GetActiveUnit() const { return 0; }
    virtual int32_t GetPassiveUnit() const { return 0; }
    // Non-zero when the command is valid on the owner game now.
    virtual int CanBeMade() const { return 0; }
    // A copy with equal fields, owned by the caller and attached to no history.
    virtual std::unique_ptr<XBasicCmd> Clone() const;
    virtual int ToScript(XStream& out) const;

    // Effects several families share, on the owner game (command_effects.cpp).
    // The unit loses hit points; a unit dying here is reported once, with its living cargo.
    void ApplyDamage(XUnit& unit, int32_t damage, bool show);
    void OnUnitDestroyed(XUnit& unit, bool show);
    // With a unit: its entry into the hex (regions, invasion, capital, control); without one:
    // the departure from it (a control change only).
    void OnHexEntered(XPOS hex, XUnit* unit, bool show);

protected:
    XBasicCmd(const XBasicCmd&) = default;
    XBasicCmd& operator=(const XBasicCmd&) = default;
    // The body fields in serial order; false when the class has no serial form or a write fails.
    virtual bool WriteBody(XStream& body) const { return false; }

    int32_t version_;
    XGameData* owner_ = nullptr;
    int32_t typeId_;
};

using XBasicCmdPtr = std::unique_ptr<XBasicCmd>;

// The common part of concrete commands: a clone of the concrete class.
template <class Derived>
class XCmdOf : public XBasicCmd {
public:
    using XBasicCmd::XBasicCmd;
    std::unique_ptr<XBasicCmd> Clone() const override {
        auto copy = std::make_unique<Derived>(static_cast<const Derived&>(*this));
        copy->SetOwner(nullptr);
        return copy;
    }
};
