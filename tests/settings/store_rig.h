// SPDX-License-Identifier: GPL-3.0-or-later
// A store implementation under test together with the data it persists, so one table of cases
// runs against every implementation.
#pragma once
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "SetParameters.h"

namespace calvorex::test {

class StoreRig {
public:
    virtual ~StoreRig() = default;
    // Puts a value straight into the persisted data, as an earlier run or a hand edit left it.
    virtual void Put(const std::string& name, const StoredValue& value) = 0;
    // A store over the persisted data as a new run of the program makes it, not yet opened.
    virtual SettingsStore& NewRun() = 0;
    // Every persisted value as text, read past the store ("<opaque>" for a value that is no text).
    virtual std::map<std::string, std::string> Persisted() = 0;
    // Lines the store itself reported.
    std::vector<std::string> StoreWarnings;
};

struct RigKind {
    const char* Name;
    std::unique_ptr<StoreRig> (*Make)();
};
// A parameter prints as its name, not as the bytes of the record.
inline void PrintTo(const RigKind& kind, std::ostream* os) { *os << kind.Name; }

std::unique_ptr<StoreRig> MakeMemoryRig();
std::unique_ptr<StoreRig> MakeQtRig();

// Passes everything on and logs each write as "name=value", in order.
class RecordingStore final : public SettingsStore {
public:
    explicit RecordingStore(SettingsStore& inner) : m_inner(inner) {}
    bool Open() override { return m_inner.Open(); }
    bool ValueExists(std::string_view name) const override { return m_inner.ValueExists(name); }
    std::optional<std::int32_t> ReadInteger(std::string_view name) const override { return m_inner.ReadInteger(name); }
    std::optional<std::string> ReadString(std::string_view name) const override { return m_inner.ReadString(name); }
    bool WriteInteger(std::string_view name, std::int32_t value) override {
        Writes.push_back(std::string(name) + "=" + std::to_string(value));
        return m_inner.WriteInteger(name, value);
    }
    bool WriteString(std::string_view name, std::string_view value) override {
        Writes.push_back(std::string(name) + "=" + std::string(value));
        return m_inner.WriteString(name, value);
    }
    bool CanKeep() const override { return m_inner.CanKeep(); }
    std::vector<std::string> Writes;
    int Batches = 0;  // outermost batches

private:
    void BatchOpened() override {
        ++Batches;
        m_inner.BeginBatch();
    }
    bool KeepBatch() override { return m_inner.CommitBatch(); }

    SettingsStore& m_inner;
};

// The nine fields, one "Name=value" each, so a mismatch shows which field differs.
std::string Describe(const Settings& s);

}  // namespace calvorex::test
