// The id lists ("agames.bin", "ignore.bin", "perschal.bin", "publchal.bin") and the appended id
// files ("broken.bin", "finish.bin"). A count claiming more ids than the file holds must not
// make the reader run past the bytes or allocate for the claim.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "net/files/id_list_file.h"
#include "net/files/profile_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    XIdList list{1, 2, 3};
    const bool whole = ParseIdList(bytes, list);
    if (size >= 4 && list.size() > (size - 4) / 4) std::abort();
    if (size < 4 && (whole || !list.empty())) std::abort();
    const size_t before = list.size();
    const auto written = SerializeIdList(list);
    if (!std::is_sorted(list.begin(), list.end()) || list.size() > before) std::abort();
    if (std::adjacent_find(list.begin(), list.end()) != list.end()) std::abort();
    if (written.size() != (list.empty() ? 0 : 4 * (list.size() + 1))) std::abort();
    XIdList back;
    if (!written.empty() && (!ParseIdList(written, back) || back != list)) std::abort();
    if (ParseGameIdFile(bytes).size() != size / 4) std::abort();
    return 0;
}
