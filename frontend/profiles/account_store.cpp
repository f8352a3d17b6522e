/*
 * Keeps account records as one file per alias and hands out the store that the profile code talks
 * to. A read takes the file's bytes, parses them and then unscrambles the password; a write
 * scrambles a copy, serialises it and replaces the file through a rename. Records in memory
 * therefore hold the plain password, and only the stored form is scrambled.
 */
#include "frontend/profiles/account_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "core/base/user_data/log.h"
#include "core/base/user_data/user_folders.h"
#include "frontend/profiles/profiles.h"
#include "platform/sys/files.h"

namespace {

XPlainAccountStore gPlainAccountStore;
// Null selects the plain store. The pointer is not owned, so a registered store must outlive its
// registration.
XAccountStore* gAccountStore = nullptr;

bool WriteOwnerOnly(const std::string& path, const uint8_t* data, size_t size) {
    const std::string target = plat::ResolvePath(path);
    // Lies beside the target, because a rename cannot cross file systems; the process id keeps two
    // processes from sharing one temporary file.
    const std::string tmp = target + ".tmp" + std::to_string(::getpid());
    ::unlink(tmp.c_str());
    // O_EXCL refuses a name that already exists, and the mode limits access to the owner from the
    // moment of creation.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < size) {
        // A write may take fewer bytes than asked: after 500 of 776 the next one starts at byte
        // 500 with 276 to go.
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename, or a crash could leave the final name on an
    // incomplete file. The call stands before the && so that it, like close, also runs after a
    // failed write.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), target.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    plat::SyncFolderOf(target);
    plat::NoteFilesChanged();
    return true;
}

}  // namespace

XAccountStore* GetAccountStore() {
    return gAccountStore ? gAccountStore : &gPlainAccountStore;
}

void SetAccountStore(XAccountStore* store) {
    gAccountStore = store;
}

std::string AccountRecordPath(const std::string& alias) {
    return GetProfileSaveFolder(alias) + "/" + kAccountRecordFileName;
}

bool ReadAccountRecordFile(const std::string& path, XAccountRecord* record) {
    *record = XAccountRecord{};
    plat::ReadRefusal why = plat::ReadRefusal::kNone;
    const auto raw = plat::ReadRegularFile(path, kMaxAccountRecordFileBytes, &why);
    if (!raw) {
        // A missing file is an ordinary case and is not logged; other refusals are.
        if (why != plat::ReadRefusal::kMissing)
            LogError("the account record %s is %s", path.c_str(), plat::ReadRefusalText(why));
        return false;
    }
    if (!ParseAccountRecord(*raw, record)) {
        LogError("the account record %s is cut short (%zu of %zu bytes): refused", path.c_str(),
                 raw->size(), static_cast<size_t>(kAccountRecordSize));
        return false;
    }
    UnscrambleProfileField(record->password.data());
    return true;
}

bool WriteAccountRecordFile(const std::string& path, const XAccountRecord& record) {
    // A copy, so that the caller's password stays readable.
    XAccountRecord stored = record;
    ScrambleProfileField(stored.password.data());
    const auto raw = SerializeAccountRecord(stored);
    if (!WriteOwnerOnly(path, raw.data(), raw.size())) {
        LogError("the account record %s could not be written", path.c_str());
        return false;
    }
    return true;
}

bool XPlainAccountStore::ReadPlayerInfoFileOf(XAccountRecord* record, const std::string& alias) {
    return ReadAccountRecordFile(AccountRecordPath(alias), record);
}

bool XPlainAccountStore::SetAccountRecord(const XAccountRecord& record) {
    const std::string alias = AccountFieldText(record.alias);
    // The folders must exist before the write, which creates only the file; the outer one comes
    // first.
    plat::MakePrivateDirectory(GetProfileFolder(alias));
    plat::MakePrivateDirectory(GetProfileSaveFolder(alias));
    return WriteAccountRecordFile(AccountRecordPath(alias), record);
}
