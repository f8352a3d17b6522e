#pragma once
// What the profile code asks of the online services about account records: read a profile's
// record, store the current one, and let the previous profile's online data go. The network
// services register their own store; until then the plain store keeps the record as a file in
// the profile's online folder, which is all that profiles need offline.
#include <string>

#include "frontend/profiles/account_record.h"

class XAccountStore {
public:
    virtual ~XAccountStore() = default;
    // The record of the alias with its password unscrambled; all zeros and false when the file
    // is missing or empty.
    virtual bool ReadPlayerInfoFileOf(XAccountRecord* record, const std::string& alias) = 0;
    // Stores the record as the current account record and writes its file; false when it could
    // not be written.
    virtual bool SetAccountRecord(const XAccountRecord& record) = 0;
    // The online data of the previous profile goes.
    virtual void ReleaseNetDataStore() = 0;
};

// The registered store; the plain store when none is registered. Set null to go back to it.
XAccountStore* GetAccountStore();
void SetAccountStore(XAccountStore* store);

// The record file of the alias: "player_info220.bin" in its online folder.
std::string AccountRecordPath(const std::string& alias);
// Reads at most one record's bytes from the file and unscrambles the password field; false (and
// a zero record) when nothing could be read.
// A record file is one record; bytes behind it were always ignored, so a somewhat longer file is
// still read, but nothing near a size that would cost memory.
constexpr size_t kMaxAccountRecordFileBytes = 64 * 1024;
bool ReadAccountRecordFile(const std::string& path, XAccountRecord* record);
// Writes the record with its password field scrambled, readable by the owner only, through a
// temporary file renamed over the old one. Never logs the password.
bool WriteAccountRecordFile(const std::string& path, const XAccountRecord& record);

// The offline store: the record file and nothing else.
class XPlainAccountStore : public XAccountStore {
public:
    bool ReadPlayerInfoFileOf(XAccountRecord* record, const std::string& alias) override;
    bool SetAccountRecord(const XAccountRecord& record) override;
    void ReleaseNetDataStore() override {}
};
