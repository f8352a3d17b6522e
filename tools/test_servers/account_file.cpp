/*
 * Refuses a file by its mode first, then reads it whole under a size cap and splits it into lines.
 * Accounts gather in a local list that reaches *out only at the end, so a bad line leaves the
 * caller's list as it was.
 */
#include "tools/test_servers/account_file.h"

#include <sys/stat.h>

#include <cstdio>

#include "platform/sys/files.h"

namespace {

// Far above the few accounts a test gives.
constexpr size_t kMaxAccountFileBytes = size_t(1) << 20;

}  // namespace

bool ReadAccountFile(const std::string& path, XAccountList* out, std::string* error) {
    struct stat st {};
    // Any group or other bit refuses the file: 0640 & 077 leaves 040. A failed stat or a
    // non-regular file is left to the read below.
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(st.st_mode & 0777));
        *error = path + ": readable by others (mode " + mode + "); make it 0600";
        return false;
    }
    plat::ReadRefusal why = plat::ReadRefusal::kNone;
    const auto bytes = plat::ReadRegularFile(path, kMaxAccountFileBytes, &why);
    if (!bytes) {
        *error = path + ": " + plat::ReadRefusalText(why);
        return false;
    }
    XAccountList accounts;
    const std::string text(bytes->begin(), bytes->end());
    size_t start = 0;
    for (int number = 1; start < text.size(); ++number) {
        size_t end = text.find('\n', start);
        // A last line without a newline ends at the text's end; start then passes the size and the
        // loop stops.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const size_t colon = line.find(':');
        // The first colon splits, so "a:b:c" gives name "a" and password "b:c"; an empty password
        // is accepted.
        if (colon == std::string::npos || colon == 0) {
            *error = path + ": line " + std::to_string(number) + " is not name:password";
            return false;
        }
        accounts.emplace_back(line.substr(0, colon), line.substr(colon + 1));
    }
    *out = std::move(accounts);
    return true;
}
