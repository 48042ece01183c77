// SPDX-License-Identifier: GPL-3.0-or-later
// The settings store: the registry key HKEY_CURRENT_USER\Software\Calvorex on Windows (through
// QSettings), the per-user file Calvorex.conf elsewhere (nine values at its top level, in the INI
// text QSettings reads; every save replaces the file in one step).
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "SetParameters.h"

class QSettings;

namespace calvorex {

// $XDG_CONFIG_HOME/Calvorex.conf when that is an absolute path, else <home>/.config/Calvorex.conf.
std::string UserSettingsFile(std::string_view xdgConfigHome, std::string_view home);

class QtSettingsStore final : public SettingsStore {
public:
    // The per-user location (registry key on Windows, UserSettingsFile of the environment elsewhere).
    explicit QtSettingsStore(WarningSink warn = WarnOnStderr);
    // An INI file at an explicit path.
    explicit QtSettingsStore(std::string iniFile, WarningSink warn = WarnOnStderr);
    // A location of QSettings' native format: a registry key on Windows (the per-user store is
    // HKEY_CURRENT_USER\Software\Calvorex); elsewhere that format is an INI file at the path, so the
    // registry's code path runs in the tests too.
    struct NativeKey {
        std::string Location;
    };
    explicit QtSettingsStore(NativeKey key, WarningSink warn = WarnOnStderr);
    ~QtSettingsStore() override;
    QtSettingsStore(const QtSettingsStore&) = delete;
    QtSettingsStore& operator=(const QtSettingsStore&) = delete;

    // For a file: false (with one line through warn) when the file does not exist and its folder
    // cannot be created or written; nothing on disk is touched then. Otherwise true:
    // - a file that can be read but not written (read-only file, folder or mount) is read and
    //   never written; the run keeps its changes in memory;
    // - a file that cannot be read runs on the defaults in memory and is left alone;
    // - a damaged file is first copied to "<file>.damaged" (".damaged-2", ... if taken): lines
    //   that cannot be read (a byte-order mark, a line without '=', a quote left open, a
    //   section without ']') are named in the warning and left out, the values of the other
    //   lines are kept and the file is rewritten without them; a file with NUL bytes or bytes
    //   that are not UTF-8 is started again from the defaults. If the copy cannot be made, the
    //   run keeps the values in memory and never writes the file.
    bool Open() override;

    bool ValueExists(std::string_view name) const override;
    std::optional<std::int32_t> ReadInteger(std::string_view name) const override;
    std::optional<std::string> ReadString(std::string_view name) const override;
    // Outside a batch each write is a save of its own. A save writes a new file beside the old
    // one, syncs it and renames it over the old, so the file holds all old or all new values.
    // A failed save is reported through warn with its cause (once until a save succeeds again);
    // the values still hold for the run, and the next save tries them again.
    bool WriteInteger(std::string_view name, std::int32_t value) override;
    bool WriteString(std::string_view name, std::string_view value) override;
    bool CanKeep() const override;

    const std::string& Location() const { return m_location; }
    // Where a damaged file was kept; empty if none was.
    const std::string& BackupFile() const { return m_backup; }
    bool InMemoryOnly() const { return m_memoryOnly; }

private:
    bool KeepBatch() override;
    bool OpenFile();
    bool OpenRegistry();
    bool Fail(const std::string& why);
    void KeepInMemory(const std::string& why);
    bool Write(std::string_view name, StoredValue value);
    bool Save();
    bool Saved(const std::optional<std::string>& error);

    std::string m_location;
    bool m_isFile = true;
    WarningSink m_warn;
    std::unique_ptr<QSettings> m_registry;
    MemorySettingsStore m_values;  // a file's values as the run sees them
    std::string m_text;            // the file's text as last read or saved
    std::vector<std::pair<std::string, StoredValue>> m_unsaved;  // written, not yet in the file
    bool m_open = false;
    bool m_memoryOnly = false;
    bool m_writeFailed = false;
    std::string m_backup;
};

}  // namespace calvorex
