/*
 * Reads and writes the program's text settings in INI stores through QSettings. OpenSettingsKey
 * opens the user or system-wide store with a section's group begun, and ReadSetting and
 * WriteSetting use it for one value each. WriteSettingValues opens the user store itself,
 * addresses keys as section/name, and writes them all with a single sync.
 */
#include "core/SettingsStore.h"

#include <QSettings>
#include <QStringList>

namespace {

constexpr auto kOrganisation = "Quellmoor";
constexpr auto kApplication = "Maltwright";

// For example, the stored line a,b read back as the list a, b returns as "a,b".
QString TextOf(const QVariant &v)
{
    // A hand-written line with bare commas reads as a list; keep it as the text it was.
    if (v.userType() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

} // namespace

std::unique_ptr<QSettings> OpenSettingsKey(const QString &section, SettingsRoot root)
{
    const auto scope = root == SettingsRoot::AllUsers ? QSettings::SystemScope : QSettings::UserScope;
    auto settings = std::make_unique<QSettings>(QSettings::IniFormat, scope, QString::fromLatin1(kOrganisation),
                                                QString::fromLatin1(kApplication));
    // A store that cannot be opened gives null; ReadSetting then answers with its default and
    // WriteSetting with a fallback or false.
    if (settings->status() == QSettings::AccessError)
        return nullptr;
    // The user's store falls back to the system-wide one on reads; the system-wide one
    // has nothing above it.
    if (root == SettingsRoot::AllUsers)
        settings->setFallbacksEnabled(false);
    settings->beginGroup(section);
    return settings;
}

bool WriteSetting(const QString &section, const QString &name, const QString &value, bool allUsers)
{
    std::unique_ptr<QSettings> settings;
    if (allUsers) {
        settings = OpenSettingsKey(section, SettingsRoot::AllUsers);
        // A system-wide store that opens but is read-only falls back to the user's store instead
        // of failing.
        if (settings && !settings->isWritable())
            settings.reset();
    }
    if (!settings)
        settings = OpenSettingsKey(section, SettingsRoot::CurrentUser);
    if (!settings || !settings->isWritable())
        return false;
    settings->setValue(name, value);
    // sync writes at once, so the status reflects this write and a failed write becomes false.
    settings->sync();
    return settings->status() == QSettings::NoError;
}

bool WriteSettingValues(const QList<SettingValue> &values)
{
    // An empty batch succeeds without the store being opened.
    if (values.isEmpty())
        return true;
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(kOrganisation),
                       QString::fromLatin1(kApplication));
    if (settings.status() == QSettings::AccessError || !settings.isWritable())
        return false;
    for (const SettingValue &v : values) {
        const QString key = v.section + QLatin1Char('/') + v.name;
        // An empty optional removes the key, while an empty string is stored as an empty text.
        if (v.value)
            settings.setValue(key, *v.value);
        else
            settings.remove(key);
    }
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString ReadSetting(const QString &section, const QString &name, const QString &defaultValue)
{
    const std::unique_ptr<QSettings> settings = OpenSettingsKey(section, SettingsRoot::CurrentUser);
    if (!settings)
        return defaultValue;
    const QVariant v = settings->value(name);
    // Only a missing key gives the default; a stored empty text comes back empty.
    if (!v.isValid())
        return defaultValue;
    return TextOf(v);
}
