/*
 * Converts queued pictures on one worker thread so that a later load only has to upload them.
 * Pictures are queued, then started, which fixes their options and launches the worker, and then
 * taken by a load or let go. The list and its flags are shared under one mutex, but decoding runs
 * outside it, so an entry being converted must stay in the list until the worker is finished with
 * it.
 */
#include "core/gfx/textures/texture_ahead.h"

#include <condition_variable>
#include <cstring>
#include <list>
#include <mutex>
#include <string>
#include <thread>

#include "core/gfx/textures/texture_usage.h"
#include "platform/gfx/images/image.h"

namespace gfx = plat::gfx;

namespace {

// The options count only once started is set. An entry that is started but not done is work for
// the worker; done with made false means there is nothing to take.
struct Picture {
    std::vector<uint8_t> bytes;
    int32_t usageType = 0;
    gfx::TextureLoadOptions options;
    bool started = false;
    bool converting = false;
    bool done = false;
    bool made = false;
    // Let go while the worker converts it: the worker drops it when done.
    bool forgotten = false;
    gfx::PreparedTexture prepared;
};

struct Ahead {
    std::mutex mutex;
    std::condition_variable changed;
    std::list<Picture> pictures;  // stable addresses: the worker converts one outside the lock
    std::thread worker;

    // Destroying a std::thread that is still joinable ends the process, so the worker is joined
    // first.
    ~Ahead() { drop(); }

    void drop() {
        // Joined before the mutex is taken: the worker needs that mutex to finish, so joining
        // while holding it would deadlock.
        if (worker.joinable()) worker.join();
        std::lock_guard<std::mutex> lock(mutex);
        pictures.clear();
    }

    // Takes the first entry still to be converted, in queue order, and ends when there is none.
    // The search starts from the front each time because the list may have changed while the lock
    // was free.
    void run() {
        for (;;) {
            Picture* next = nullptr;
            {
                std::lock_guard<std::mutex> lock(mutex);
                for (Picture& p : pictures) {
                    if (p.started && !p.done) {
                        next = &p;
                        p.converting = true;
                        break;
                    }
                }
            }
            if (!next) return;
            // Only this thread touches the picture's bytes and levels until it is marked done.
            gfx::Image image;
            gfx::PreparedTexture prepared;
            const bool made = gfx::DecodeImage(next->bytes.data(), next->bytes.size(), &image, nullptr) &&
                              gfx::PrepareTexture(image, next->options, &prepared, nullptr);
            {
                std::lock_guard<std::mutex> lock(mutex);
                next->converting = false;
                if (next->forgotten) {
                    // Found by address, since two entries may hold equal bytes. The entry is gone
                    // after this, so next must not be used again.
                    pictures.remove_if([next](const Picture& p) { return &p == next; });
                    continue;
                }
                next->prepared = std::move(prepared);
                next->made = made;
                next->done = true;
            }
            changed.notify_all();
        }
    }
} gAhead;

}  // namespace

gfx::TextureLoadOptions TextureLoadOptionsFor(int32_t usageType) {
    gfx::TextureLoadOptions options;
    if (usageType < 0 || usageType >= kTextureUsageCount) return options;
    const enTextureUsage& row = gTextureUsages[usageType];
    options.mipLevels = row.mipChain ? 0 : 1;
    options.usage = row.usage;
    options.format = ChosenTextureFormat(usageType);
    options.pool = row.pool;
    options.colorKey = row.colorKey;
    options.cube = row.cube;
    return options;
}

void QueueTexturesAhead(std::vector<std::pair<std::vector<uint8_t>, int32_t>> pictures) {
    std::lock_guard<std::mutex> lock(gAhead.mutex);
    for (auto& [bytes, usageType] : pictures) {
        Picture p;
        p.bytes = std::move(bytes);
        p.usageType = usageType;
        gAhead.pictures.push_back(std::move(p));
    }
}

void StartTexturesAhead() {
    // A previous round has ended or ends here before this one starts.
    if (gAhead.worker.joinable()) gAhead.worker.join();
    bool any = false;
    {
        std::lock_guard<std::mutex> lock(gAhead.mutex);
        for (Picture& p : gAhead.pictures) {
            if (p.started) continue;
            p.options = TextureLoadOptionsFor(p.usageType);
            // Without a format to convert to there is nothing to do ahead.
            p.started = p.done = true;
            if (p.options.format == gfx::kFmtUnknown) continue;
            p.done = false;
            any = true;
        }
    }
    if (any) gAhead.worker = std::thread([] { gAhead.run(); });
}

// A match leaves the list whether or not its conversion worked, and false sends the load down its
// usual way. Pictures queued but not started do not match.
bool TakeTextureAhead(const uint8_t* data, size_t size, const gfx::TextureLoadOptions& options,
                      gfx::PreparedTexture* out) {
    std::unique_lock<std::mutex> lock(gAhead.mutex);
    for (auto it = gAhead.pictures.begin(); it != gAhead.pictures.end(); ++it) {
        Picture& p = *it;
        if (!p.started || p.forgotten || p.bytes.size() != size || !(p.options == options)) continue;
        if (size != 0 && std::memcmp(p.bytes.data(), data, size) != 0) continue;
        // The wait frees the mutex so that the worker can store its result. It may also last
        // through earlier pictures, as they are converted in order.
        gAhead.changed.wait(lock, [&] { return p.done; });
        const bool made = p.made;
        if (made) *out = std::move(p.prepared);
        gAhead.pictures.erase(it);
        return made;
    }
    return false;
}

size_t ForgetTexturesAhead() {
    std::lock_guard<std::mutex> lock(gAhead.mutex);
    size_t count = 0;
    for (auto it = gAhead.pictures.begin(); it != gAhead.pictures.end();) {
        if (!it->forgotten) ++count;
        // The worker is reading this entry outside the lock, so it is only marked here and run
        // removes it.
        if (it->converting) {
            it->forgotten = true;
            ++it;
        } else {
            it = gAhead.pictures.erase(it);
        }
    }
    return count;
}

// The worker finishes everything started before this returns; calling ForgetTexturesAhead first
// cuts that to the picture under way.
void DropTexturesAhead() {
    gAhead.drop();
}
