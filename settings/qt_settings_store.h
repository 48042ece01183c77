// The settings store over QSettings: the registry key HKEY_CURRENT_USER\Software\Calvorex on
// Windows, the per-user file Calvorex.conf elsewhere (nine values at its top level).
#pragma once
#include <memory>
#include <string>
#include <string_view>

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
    ~QtSettingsStore() override;
    QtSettingsStore(const QtSettingsStore&) = delete;
    QtSettingsStore& operator=(const QtSettingsStore&) = delete;

    // For a file, false (with one line through warn) when its folder cannot be created or
    // written, or the file exists and cannot be written; nothing on disk is touched then.
    // A file that cannot be read, or that is damaged (QSettings reports a format error, or it
    // holds a NUL byte or bytes that are not UTF-8), still opens with no values: a damaged
    // file is first copied to "<file>.damaged" (".damaged-2", ... if taken), then emptied;
    // if the copy cannot be made, or the file could not be read, the run keeps its values in
    // memory and never writes the file.
    bool Open() override;

    bool ValueExists(std::string_view name) const override;
    std::optional<std::int32_t> ReadInteger(std::string_view name) const override;
    std::optional<std::string> ReadString(std::string_view name) const override;
    // Each write reaches the disk before it returns. The first failure is reported through
    // warn; from then on writes are kept for the run and report false.
    bool WriteInteger(std::string_view name, std::int32_t value) override;
    bool WriteString(std::string_view name, std::string_view value) override;

    const std::string& Location() const { return m_location; }
    // Where a damaged file was kept; empty if none was.
    const std::string& BackupFile() const { return m_backup; }
    bool InMemoryOnly() const { return m_memoryOnly; }

private:
    bool OpenFile();
    bool Fail(const std::string& why);
    void KeepInMemory(const std::string& why);
    bool Synced();

    std::string m_location;
    bool m_isFile = true;
    WarningSink m_warn;
    std::unique_ptr<QSettings> m_settings;
    MemorySettingsStore m_memory;  // used instead of m_settings when the file must not be written
    bool m_open = false;
    bool m_memoryOnly = false;
    bool m_writeFailed = false;
    std::string m_backup;
};

}  // namespace calvorex
