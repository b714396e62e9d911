#pragma once
// The program's settings: named text values grouped in sections, kept in INI files
// under the organisation "Quellmoor" and the application "Maltwright". The user's file
// is read first, then the system-wide one; writes go to the user's file.
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class QSettings;

enum class SettingsRoot { CurrentUser, AllUsers };

// Settings of the given root with the section's group begun, or null when the store
// cannot be opened at all.
std::unique_ptr<QSettings> OpenSettingsKey(const QString &section, SettingsRoot root);

// Writes one value; returns false when it could not be stored. With allUsers the
// system-wide file is tried first and the user's file when that one is not writable.
bool WriteSetting(const QString &section, const QString &name, const QString &value, bool allUsers = false);

// One value of a batch: a value without text is removed.
struct SettingValue {
    QString section;
    QString name;
    std::optional<QString> value;
};

// Writes the values to the user's file in the order given, with one write of the file
// (not one per value). Returns false when they could not be stored.
bool WriteSettingValues(const QList<SettingValue> &values);

// The stored text (an empty stored text included), or defaultValue when there is none.
QString ReadSetting(const QString &section, const QString &name, const QString &defaultValue = QString());
