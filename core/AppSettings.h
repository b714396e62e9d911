#pragma once
// The program's "Settings" values: the defaults new documents take, the grid colours,
// and the other values of the section. The main window owns the one instance (it reads
// it at start-up and writes it back at shut-down, and the options dialog edits it); every
// other part of the program reaches it through Settings(). Defaults are those of a first
// start. The window placement (MainLeft, MainTop, MainWidth, MainHeight) belongs to the
// main window and is not held here.
#include "core/ProgramWide.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

struct AppSettings {
    QString GrainExtraction = QStringLiteral("40%");
    QString HopExtraction = QStringLiteral("1.0");
    QString WaterProfile;
    QString BoilVol;
    QString TotalVol;
    int IBUMethod = 0;     // 0 Tinseth, 1 Rager, 2 Garetz
    int Packaging = 0;     // 0 bottling, 1 kegging
    int HopForm = 0;       // 0 Pellet, 1 Plug, 2 Leaf
    bool HopSocks = true;
    bool AppendRows = false;
    int LPMaxIter = 1000;
    bool AskNonUndoableChange = true;
    bool CopyHeaders = false;
    bool PasteMismatchSize = false;
    quint32 GridReadOnlyBg = 65535; // yellow
    quint32 GridReadOnlyFg = 1;
    quint32 GridTotalBg = 65280;    // green
    quint32 GridTotalFg = 1;
    int IconStyle = 0;          // 0..2
    int ButtonStyle = 0;        // 0 raised, 1 flat
    int ReportType = 0;         // 0 text, 1 HTML, 2 rich text
    bool ShowAssistantAtStartup = true;
    int DoAutoSaveEvery = 5;    // minutes
    bool QuickPrintFromToolbar = true;

    // The index settings within their ranges: settings files may hold anything.
    int IBUMethodCode() const { return qBound(0, IBUMethod, 2); }
    int PackagingCode() const { return qBound(0, Packaging, 1); }
    int HopFormCode() const { return qBound(0, HopForm, 2); }

    // Window state for new document windows: 0 normal, 2 maximised. Writing 1
    // (minimised) is ignored.
    int ChildState() const { return m_childState; }
    void SetChildState(int state);
    bool DoAutoSave() const { return m_doAutoSave; }
    void SetDoAutoSave(bool on) { m_doAutoSave = on; }

    // Reads the values from ChildState on, in the order of the section; bad or
    // out-of-range values give the defaults. IconStyle and ButtonStyle are read with
    // the placement (ReadLook).
    void Read();
    void ReadLook();
    // Every value as it is written (name and text), in the order of writing.
    QList<QPair<QString, QString>> WrittenForms() const;

private:
    int m_childState = 0;
    bool m_doAutoSave = false;
};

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
