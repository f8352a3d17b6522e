#pragma once
// The receiving half of one chat connection: the 4-byte length word (little-endian, signed), then a
// body of that many bytes. Receives go straight into the space Want() names, so a word or a body may
// arrive in any number of pieces. Kept apart from the sockets so that the reassembly can be fuzzed.
#include <cstdint>
#include <span>
#include <vector>

// The longest body accepted. Game notices carry game and challenge records and stretches of a
// game's command history, which have no fixed bound; 16 MiB is far above any real game's history
// and keeps a hostile length word from reserving more memory than a game could need.
inline constexpr int32_t kMaxChatFrameLength = 16 * 1024 * 1024;
// The body's buffer grows by this much as its bytes arrive, so a length word alone reserves nothing.
inline constexpr int32_t kChatBodyGrowth = 64 * 1024;

class XFrameReader {
public:
    enum class Step {
        More,       // keep receiving
        Frame,      // a whole body is in Body(); Clear() before receiving again
        BadLength,  // the length word was 0, negative or above the limit: the connection must end
    };

    // Where the next receive writes and how much it may take at most.
    std::span<uint8_t> Want();
    // n (> 0, at most Want().size()) bytes arrived in Want().
    Step Received(int32_t n);
    std::span<const uint8_t> Body() const;
    // Back to reading a length word; frees the body.
    void Clear();

    // True once a length word was accepted: the body is being read.
    bool HasBody() const { return expected_ > 0; }
    int32_t Expected() const { return expected_; }
    int32_t Count() const { return count_; }

private:
    uint8_t word_[4] = {};
    std::vector<uint8_t> body_;
    int32_t expected_ = 0;  // the announced body length once the word is complete, else 0
    int32_t count_ = 0;     // bytes of the word or of the body received so far
};
