// SPDX-License-Identifier: GPL-3.0-or-later
// The in-memory store as a rig: the store object is itself the persisted data.
#include <variant>

#include "store_rig.h"

namespace calvorex::test {

namespace {

// Put seeds the same store that NewRun hands out and Persisted reads back, so there is no separate
// copy to save or reload.
class MemoryRig final : public StoreRig {
public:
    void Put(const std::string& name, const StoredValue& value) override { m_store.Put(name, value); }
    // Same object again, so values outlive a run and earlier references stay valid.
    SettingsStore& NewRun() override { return m_store; }
    std::map<std::string, std::string> Persisted() override {
        std::map<std::string, std::string> out;
        for (const auto& name : m_store.Names()) {
            const StoredValue* v = m_store.Find(name);
            // get_if returns null for a null pointer as well as for another type, so both end as
            // the opaque marker.
            if (const auto* i = std::get_if<std::int32_t>(v)) out[name] = std::to_string(*i);
            else if (const auto* t = std::get_if<std::string>(v)) out[name] = *t;
            else out[name] = "<opaque>";
        }
        return out;
    }

private:
    MemorySettingsStore m_store;
};

}  // namespace

std::unique_ptr<StoreRig> MakeMemoryRig() {
    return std::make_unique<MemoryRig>();
}

// Tests compare two Settings through this text, so a field left out here would differ unnoticed.
std::string Describe(const Settings& s) {
    return "ThouSepOn=" + std::to_string(s.ThouSepOn) + " IndColor=" + std::to_string(s.IndColor) +
           " IndFontColor=" + std::to_string(s.IndFontColor) + " MinToTray=" + std::to_string(s.MinToTray) +
           " StayOnTop=" + std::to_string(s.StayOnTop) + " LangName=" + s.LangName +
           " IndFontSize=" + std::to_string(s.IndFontSize) + " IndFontStyle=" + std::to_string(s.IndFontStyle) +
           " IndFontName=" + s.IndFontName;
}

}  // namespace calvorex::test
