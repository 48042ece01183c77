// SPDX-License-Identifier: GPL-3.0-or-later
// The QSettings store as a rig: a real Calvorex.conf in a temporary configuration folder.
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>
#include <variant>

#include "qt_settings_store.h"
#include "store_rig.h"

namespace calvorex::test {

namespace {

class QtRig final : public StoreRig {
public:
    QtRig() : m_path(m_dir.filePath("config/Calvorex.conf")) {}

    void Put(const std::string& name, const StoredValue& value) override {
        QDir().mkpath(m_dir.filePath("config"));
        // Being local, this object writes its values to the file in its destructor, before Put
        // returns and a store can open the file.
        QSettings raw(m_path, QSettings::IniFormat);
        const QString key = QString::fromStdString(name);
        // The variant's type is kept: integer, text, or a byte array for opaque bytes.
        if (const auto* i = std::get_if<std::int32_t>(&value)) raw.setValue(key, *i);
        else if (const auto* t = std::get_if<std::string>(&value)) raw.setValue(key, QString::fromStdString(*t));
        else raw.setValue(key, QByteArray::fromStdString(std::get<OpaqueValue>(value).Bytes));
    }

    SettingsStore& NewRun() override {
        // Closes the old store before the new one opens the file; the assignment alone would have
        // both alive for a moment. References from an earlier NewRun end here.
        m_store.reset();
        m_store = std::make_unique<QtSettingsStore>(m_path.toStdString(),
                                                    [this](std::string_view line) { StoreWarnings.emplace_back(line); });
        return *m_store;
    }

    std::map<std::string, std::string> Persisted() override {
        std::map<std::string, std::string> out;
        // No file yet means nothing persisted, not an error.
        if (!QFile::exists(m_path)) return out;
        // Parse a copy under a new name, so no QSettings object of this process answers from memory.
        const QString copy = m_dir.filePath("peek-" + QString::number(++m_peeks) + ".conf");
        // QFile::copy does not overwrite, hence the counter in the name.
        QFile::copy(m_path, copy);
        QSettings raw(copy, QSettings::IniFormat);
        for (const QString& key : raw.allKeys()) {
            const QVariant v = raw.value(key);
            // QSettings reads an unquoted comma as a list, so Arial, Bold arrives in two parts and
            // is joined again.
            if (v.typeId() == QMetaType::QString) out[key.toStdString()] = v.toString().toStdString();
            else if (v.typeId() == QMetaType::QStringList) out[key.toStdString()] = v.toStringList().join(", ").toStdString();
            else out[key.toStdString()] = "<opaque>";
        }
        return out;
    }

private:
    // Must stay declared before m_path, whose initialiser uses it.
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<QtSettingsStore> m_store;
    int m_peeks = 0;
};

}  // namespace

std::unique_ptr<StoreRig> MakeQtRig() {
    return std::make_unique<QtRig>();
}

}  // namespace calvorex::test
