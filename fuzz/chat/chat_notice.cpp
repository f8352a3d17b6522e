// A game notice's payload from another chat user: read into a notice. Checks that what was read
// fits in what came and that a notice read whole is written back byte for byte for the kinds
// whose layout has no slack.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "chat/notices/game_notice.h"
#include "chat/notices/notice_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> payload(data, size);
    XGameNotice notice;
    if (!ReadGameNotice(payload, notice)) return 0;
    if (notice.older.size() + notice.newer.size() + notice.countryPacket.size() > size) std::abort();
    if (notice.alias.size() >= static_cast<size_t>(kNoticeAliasCapacity)) std::abort();
    std::vector<uint8_t> again;
    switch (notice.type) {
        case XNoticeType::kLiveCommands:
            again = MakeLiveCommandsNotice(notice.newer);
            break;
        case XNoticeType::kOpponentJoined:
            again = MakeOpponentJoinedNotice(notice.game, notice.countryPacket);
            break;
        case XNoticeType::kSyncCounters:
            (void)DecideSync(notice.a, notice.b, static_cast<int32_t>(size));
            break;
        default:
            break;
    }
    if (!again.empty() && !std::equal(again.begin(), again.end(), payload.begin(), payload.end()))
        std::abort();
    XNoticeSenderContext context;
    context.ownAlias = "Me";
    (void)NoticeSenderAllowed(notice, "Bob", -1, context);
    return 0;
}
