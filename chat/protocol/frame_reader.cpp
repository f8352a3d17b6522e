/*
 * Reassembles frames from pieces of any size: the caller receives into Want(), reports the byte
 * count to Received(), and on Frame reads Body() and calls Clear() before the next one.
 */
#include "chat/protocol/frame_reader.h"

#include <algorithm>

#include "core/base/user_data/log.h"
#include "platform/sys/byte_order.h"

std::span<uint8_t> XFrameReader::Want() {
    if (expected_ == 0) return {word_ + count_, static_cast<size_t>(4 - count_)};
    if (static_cast<int32_t>(body_.size()) == count_) {
        // Grows only when full and never past the announced length: a body of 100000 bytes gets
        // 65536 first, then the remaining 34464.
        body_.resize(static_cast<size_t>(count_ + std::min(kChatBodyGrowth, expected_ - count_)));
    }
    return {body_.data() + count_, body_.size() - static_cast<size_t>(count_)};
}

XFrameReader::Step XFrameReader::Received(int32_t n) {
    count_ += n;
    if (expected_ == 0) {
        if (count_ < 4) return Step::More;
        const int32_t length = plat::LoadLeInt32(word_);
        if (length <= 0 || length > kMaxChatFrameLength) {
            LogWarning("Chat frame refused: announced length %d outside 1..%d", length, kMaxChatFrameLength);
            count_ = 0;
            return Step::BadLength;
        }
        expected_ = length;
        // The counter now counts body bytes, so it restarts.
        count_ = 0;
        return Step::More;
    }
    return count_ == expected_ ? Step::Frame : Step::More;
}

std::span<const uint8_t> XFrameReader::Body() const {
    if (expected_ == 0 || count_ != expected_) return {};
    return {body_.data(), static_cast<size_t>(expected_)};
}

void XFrameReader::Clear() {
    body_.clear();
    body_.shrink_to_fit();
    expected_ = 0;
    count_ = 0;
}
