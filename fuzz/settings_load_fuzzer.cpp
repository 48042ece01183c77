// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up load rule over an in-memory store holding anything: whatever it holds, the nine
// settings come out usable, every one exists afterwards, and the next start-up reads the same
// settings and writes nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "SetParameters.h"
#include "fuzz_check.h"
#include "settings_shown.h"

namespace {

using namespace calvorex;

// A store that counts the writes that reach it.
class Counting final : public SettingsStore {
public:
    explicit Counting(MemorySettingsStore& inner) : m_inner(inner) {}
    bool Open() override { return m_inner.Open(); }
    bool ValueExists(std::string_view n) const override { return m_inner.ValueExists(n); }
    std::optional<std::int32_t> ReadInteger(std::string_view n) const override { return m_inner.ReadInteger(n); }
    std::optional<std::string> ReadString(std::string_view n) const override { return m_inner.ReadString(n); }
    bool WriteInteger(std::string_view n, std::int32_t v) override {
        ++Writes;
        return m_inner.WriteInteger(n, v);
    }
    bool WriteString(std::string_view n, std::string_view v) override {
        ++Writes;
        return m_inner.WriteString(n, v);
    }
    bool CanKeep() const override { return m_inner.CanKeep(); }
    int Writes = 0;

private:
    void BatchOpened() override { m_inner.BeginBatch(); }
    bool KeepBatch() override { return m_inner.CommitBatch(); }

    MemorySettingsStore& m_inner;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    MemorySettingsStore store;
    // Each refusal has about one chance in sixteen. The provider returns 0 once the input is
    // spent, so an empty input refuses both opening and writing.
    const bool refuseOpen = in.ConsumeIntegralInRange(0, 15) == 0;
    const bool refuseWrites = in.ConsumeIntegralInRange(0, 15) == 0;
    while (in.remaining_bytes() > 0) {
        const bool ours = in.ConsumeBool();
        // Indices 0 to 8 cover the nine settings; the other branch stores names that may belong to
        // no setting.
        const std::string name = ours ? std::string(SettingTable[in.ConsumeIntegralInRange<std::size_t>(0, 8)].Name)
                                      : in.ConsumeRandomLengthString(12);
        switch (in.ConsumeIntegralInRange(0, 3)) {
            case 0: store.Put(name, in.ConsumeIntegral<std::int32_t>()); break;
            case 1:
                // A random 32-bit integer would hardly ever be a standard colour, so one is drawn
                // from the table to reach the case where the stored colour is valid.
                store.Put(name, static_cast<std::int32_t>(StandardColours[in.ConsumeIntegralInRange<std::size_t>(0, 15)]));
                break;
            case 2: store.Put(name, in.ConsumeRandomLengthString(24)); break;
            default: store.Put(name, OpaqueValue{in.ConsumeRandomLengthString(8)}); break;
        }
    }
    store.RefuseOpen(refuseOpen);
    store.RefuseWrites(refuseWrites);

    Settings s;
    int warnings = 0;
    const StartupReport report = LoadStartupSettings(store, s, {}, [&](std::string_view) { ++warnings; });
    FUZZ_CHECK(report.Opened == !refuseOpen, fuzz::ShownSettings(s));
    FUZZ_CHECK(s.IndFontSize >= 1, fuzz::ShownSettings(s));
    if (!report.Opened) {
        // Without an opened store there are no stored values to judge, so these four must be zero
        // or false and the later checks are skipped.
        FUZZ_CHECK(!s.ThouSepOn && s.IndColor == 0 && s.IndFontColor == 0 && !s.MinToTray,
                   fuzz::ShownSettings(s));
        return 0;
    }
    FUZZ_CHECK(StandardColourIndex(s.IndColor) && StandardColourIndex(s.IndFontColor), fuzz::ShownSettings(s));
    int replaced = 0;
    // Each Replaced outcome adds one, so there must be exactly one warning per replaced value and
    // none for the other outcomes, even when writes are refused.
    for (const LoadOutcome o : report.Outcome) replaced += o == LoadOutcome::Replaced;
    FUZZ_CHECK(warnings == replaced, fuzz::ShownSettings(s));
    // With writes refused the missing settings cannot be stored, so the checks of the next
    // start-up would not hold.
    if (refuseWrites) return 0;

    // Everything settled is in the store: the next start-up finds the same and writes nothing.
    for (const SettingInfo& info : SettingTable) FUZZ_CHECK(store.ValueExists(info.Name), std::string(info.Name));
    // Wrapped only now, so the writes of the first load are not counted.
    Counting again(store);
    Settings t;
    LoadStartupSettings(again, t, {}, {});
    FUZZ_CHECK(fuzz::ShownSettings(t) == fuzz::ShownSettings(s),
               fuzz::ShownSettings(s) + " then " + fuzz::ShownSettings(t));
    FUZZ_CHECK(again.Writes == 0, fuzz::ShownSettings(s));
    return 0;
}
