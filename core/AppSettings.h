#pragma once
// The program's "Settings" values: the defaults new documents take, the grid colours,
// and the other values of the section. The main window owns the one instance (it reads
// it at start-up and writes it back at shut-down, and the options dialog edits it); every
// other part of the program reaches it through Settings(). The window placement
// (MainLeft, MainTop, MainWidth, MainHeight) belongs to the main window and is not held
// here.
//
// Each value is one row of SettingRows() (AppSettings.cpp): its key, kind, default and
// range give its reading, its writing and the value of a first start. A new setting is a
// member here, a row there and its control in the options dialog.
#include "core/ProgramWide.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>
#include <span>

// The integer settings' values, as they are stored.
enum class IbuMethod : int { Tinseth = 0, Rager = 1, Garetz = 2 };
enum class PackagingKind : int { Bottling = 0, Kegging = 1 };
enum class ReportKind : int { Text = 0, Html = 1, RichText = 2 };
enum class ChildWindowState : int { Normal = 0, Minimised = 1, Maximised = 2 };

struct SettingRow;

struct AppSettings {
    // The values of a first start.
    AppSettings();

    QString GrainExtraction;
    QString HopExtraction;
    QString WaterProfile;
    QString BoilVol;
    QString TotalVol;
    // The stored value, which a settings file may have put outside the list.
    IbuMethod IBUMethod;
    PackagingKind Packaging;
    int HopForm; // 0 Pellet, 1 Plug, 2 Leaf
    bool HopSocks;
    bool AppendRows;
    int LPMaxIter;
    bool AskNonUndoableChange;
    bool CopyHeaders;
    bool PasteMismatchSize;
    quint32 GridReadOnlyBg;
    quint32 GridReadOnlyFg;
    quint32 GridTotalBg;
    quint32 GridTotalFg;
    int IconStyle;   // 0..2
    int ButtonStyle; // 0 raised, 1 flat
    ReportKind ReportType;
    bool ShowAssistantAtStartup;
    int DoAutoSaveEvery; // minutes
    bool QuickPrintFromToolbar;

    // The index settings within their ranges: settings files may hold anything.
    int IBUMethodCode() const { return qBound(0, int(IBUMethod), 2); }
    int PackagingCode() const { return qBound(0, int(Packaging), 1); }
    int HopFormCode() const { return qBound(0, HopForm, 2); }

    // Window state for new document windows: normal or maximised. Minimised is ignored.
    ChildWindowState ChildState() const { return m_childState; }
    void SetChildState(ChildWindowState state);
    bool DoAutoSave() const { return m_doAutoSave; }
    void SetDoAutoSave(bool on) { m_doAutoSave = on; }

    // Reads the values of the section; bad or out-of-range values give the defaults.
    // IconStyle and ButtonStyle are read with the placement (ReadLook).
    void Read();
    void ReadLook();
    // Every value as it is written (name and text), in the order of writing.
    QList<QPair<QString, QString>> WrittenForms() const;

private:
    friend std::span<const SettingRow> SettingRows();

    ChildWindowState m_childState;
    bool m_doAutoSave;
};

// How a setting is stored: a text as it is; a flag as "True"/"False" (or "1"/"0" for
// DigitFlag), read from either or from any number (non-zero is true); a whole number in
// [low, high], outside which it reads as its default (Number) or as the nearer end
// (ClampedNumber, for whole numbers that fit an int).
enum class SettingKind { Text, Flag, DigitFlag, Number, ClampedNumber };

// When a setting is read, and whether it is written back.
enum class SettingTime { Start, Look, StartReadOnly };

// One setting's member, read and written as text (Text) or as a number (the others).
struct SettingField {
    QString (*text)(const AppSettings &) = nullptr;
    void (*setText)(AppSettings &, const QString &) = nullptr;
    qint64 (*number)(const AppSettings &) = nullptr;
    void (*setNumber)(AppSettings &, qint64) = nullptr;
};

struct SettingRow {
    const char *key;
    SettingKind kind;
    SettingField field;
    const char *defaultText; // as it is stored
    qint64 low = 0;
    qint64 high = 0;
    SettingTime time = SettingTime::Start;

    // The value in settings as it is stored.
    QString Written(const AppSettings &settings) const;
    // Sets the value in settings from stored text, or from the default when it is refused.
    void Apply(AppSettings &settings, const QString &stored) const;
};

// Every setting, in the order of writing.
std::span<const SettingRow> SettingRows();
// The row of a key; nullptr when there is none.
const SettingRow *FindSetting(const QString &key);

// The number stored under name in the "Settings" section; none when it is absent or
// not a finite number.
std::optional<double> SettingNumber(const QString &name);

// The main window's settings while it exists; nullptr otherwise.
inline AppSettings *Settings()
{
    return ProgramWide<AppSettings>::Get();
}
inline void SetSettings(AppSettings *settings)
{
    ProgramWide<AppSettings>::Set(settings);
}
// The settings in force: the main window's, or those of a first start when there is none.
const AppSettings &SettingsOrDefaults();
