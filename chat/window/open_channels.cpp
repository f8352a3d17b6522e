/*
 * Converts open chats to fixed-size profile records and back, and settles which of them to open
 * again. Byte 0 of a record is the kind, byte 1 the current flag, and the name starts at byte 2.
 * Both directions skip a bad entry and keep the others in their order.
 */
#include "chat/window/open_channels.h"

#include <algorithm>
#include <cstring>

#include "chat/protocol/chat_texts.h"
#include "core/base/user_data/log.h"

std::vector<XChannelName> EncodeOpenChannels(std::span<const XOpenChannel> open) {
    std::vector<XChannelName> records;
    for (const XOpenChannel& o : open) {
        if (o.name.empty() || o.name.size() > kOpenChannelNameMax) {
            LogWarning("Open chat %s \"%s\" not stored: the name does not fit %zu characters",
                       o.privateTalk ? "conversation" : "channel", LogSafe(o.name).c_str(),
                       kOpenChannelNameMax);
            continue;
        }
        // The zero fill supplies the name's terminator, because the copy below takes only its
        // characters.
        XChannelName r{};
        r[0] = o.privateTalk ? 1 : 0;
        r[1] = o.current ? 1 : 0;
        std::memcpy(&r[2], o.name.data(), o.name.size());
        records.push_back(r);
    }
    return records;
}

std::vector<XOpenChannel> DecodeOpenChannels(std::span<const XChannelName> records) {
    std::vector<XOpenChannel> open;
    for (const XChannelName& r : records) {
        // Without a terminator this yields the field's full size, which the length test below then
        // refuses.
        const size_t length = strnlen(&r[2], kChannelNameSize - 2);
        if ((r[0] != 0 && r[0] != 1) || length > kOpenChannelNameMax || length == 0) {
            LogWarning("Stored open chat channel skipped: kind %d or its name is not valid", r[0]);
            continue;
        }
        open.push_back({r[0] == 1, r[1] != 0, std::string(&r[2], length)});
    }
    return open;
}

std::vector<XOpenChannel> RejoinList(std::vector<XOpenChannel> stored, const std::string& defaultChannel) {
    // A private talk that bears the default channel's name does not count as that channel.
    const bool named = std::any_of(stored.begin(), stored.end(), [&](const XOpenChannel& o) {
        return !o.privateTalk && o.name == defaultChannel;
    });
    if (!named) {
        for (XOpenChannel& o : stored) o.current = false;
        stored.push_back({false, true, defaultChannel});
    }
    return stored;
}
