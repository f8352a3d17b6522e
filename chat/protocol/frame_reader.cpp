#include "chat/protocol/frame_reader.h"

#include "core/base/log.h"
#include "platform/sys/byte_order.h"

std::span<uint8_t> XFrameReader::Want() {
    if (!body_) return {word_ + count_, static_cast<size_t>(4 - count_)};
    return {body_.get() + count_, static_cast<size_t>(expected_ - count_)};
}

XFrameReader::Step XFrameReader::Received(int32_t n) {
    count_ += n;
    if (!body_) {
        if (count_ < 4) return Step::More;
        const int32_t length = plat::LoadLeInt32(word_);
        if (length <= 0 || length > kMaxChatFrameLength) {
            LogWarning("Chat frame refused: announced length %d outside 1..%d", length, kMaxChatFrameLength);
            count_ = 0;
            return Step::BadLength;
        }
        expected_ = length;
        count_ = 0;
        body_ = std::make_unique<uint8_t[]>(static_cast<size_t>(length));
        return Step::More;
    }
    return count_ == expected_ ? Step::Frame : Step::More;
}

std::span<const uint8_t> XFrameReader::Body() const {
    if (!body_ || count_ != expected_) return {};
    return {body_.get(), static_cast<size_t>(expected_)};
}

void XFrameReader::Clear() {
    body_.reset();
    expected_ = 0;
    count_ = 0;
}
