// Replays every file of a fuzz target's corpus through the target once, so that every crash
// the fuzzer ever found stays fixed in the normal test run.
//   fuzz_replay TARGET CORPUS_FOLDER
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/replay_targets.h"

namespace {

const QrvFuzzTarget* FindTarget(const char* name) {
    for (size_t i = 0; i < kQrvFuzzTargetCount; ++i) {
        if (std::strcmp(kQrvFuzzTargets[i].name, name) == 0) return &kQrvFuzzTargets[i];
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TARGET CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    const QrvFuzzTarget* target = FindTarget(argv[1]);
    if (!target) {
        std::fprintf(stderr, "no fuzz target named %s\n", argv[1]);
        return 2;
    }
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[2], ec)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    if (ec || files.empty()) {
        std::fprintf(stderr, "no corpus in %s\n", argv[2]);
        return 1;
    }
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        target->run(bytes.data(), bytes.size());
    }
    std::printf("replayed %zu corpus files of %s\n", files.size(), target->name);
    return 0;
}
