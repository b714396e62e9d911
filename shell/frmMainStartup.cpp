// The main window's life: placement, the start-up sequence with the splash, the
// settings read at start-up and written back, the main database, and the shut-down.
#include "shell/frmMain.h"

#include "core/MainDatabase.h"
#include "core/Scales.h"
#include "core/SettingsStore.h"
#include "platform/AppError.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/Schema.h"
#include "platform/SystemServices.h"
#include "platform/Twips.h"
#include "recipe/frmDocument.h"
#include "library/MWTree.h"
#include "shell/frmSplash.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSettings>
#include <QTimer>

#include <climits>
#include <cmath>
#include <memory>
#include <optional>

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kMRU = QStringLiteral("MRU");

// The order in which the values are written at shut-down.
const char *const kWriteOrder[] = {
    "MainLeft", "MainTop", "MainWidth", "MainHeight", "ChildState", "AppendRows", "HopForm", "HopSocks",
    "HopExtraction", "GrainExtraction", "WaterProfile", "Packaging", "BoilVol", "TotalVol", "IBUMethod",
    "ReportType", "CopyHeaders", "PasteMismatchSize", "ShowAssistantAtStartup", "DoAutoSave", "DoAutoSaveEvery",
    "AskBeforeNonUndoableChange", "QuickPrintFromToolbar", "IconStyle", "ButtonStyle", "GridReadOnlyBg",
    "GridTotalBg", "GridReadOnlyFg", "GridTotalFg",
};

QString Setting(const char *name, const QString &defaultValue)
{
    return ReadSetting(kSettings, QString::fromLatin1(name), defaultValue);
}

std::optional<double> ToNumber(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// A whole number in [lo, hi]; anything else gives the default.
int ReadInt(const char *name, int defaultValue, qint64 lo, qint64 hi)
{
    const std::optional<double> v = ToNumber(Setting(name, QString::number(defaultValue)));
    if (!v || *v < double(lo) || *v > double(hi))
        return defaultValue;
    return int(std::lround(*v));
}

// "True"/"False" or a number (non-zero is true); anything else gives the default.
bool ReadBool(const char *name, bool defaultValue)
{
    const QString text = Setting(name, defaultValue ? QStringLiteral("True") : QStringLiteral("False")).trimmed();
    if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (const std::optional<double> v = ToNumber(text))
        return *v != 0.0;
    return defaultValue;
}

QString BoolText(bool v)
{
    return v ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

void frmMain::BuildFrame()
{
    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea);
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *sub) {
        auto *doc = sub ? qobject_cast<frmDocument *>(sub->widget()) : nullptr;
        SetActiveChild(doc);
        // The document pushes its whole command state.
        if (doc)
            doc->Form_Activate();
    });
    ProgramFolder = QCoreApplication::applicationDirPath();

    // Settings are written as they change too, so an abnormal end loses nothing.
    m_settingsTimer = new QTimer(this);
    m_settingsTimer->setObjectName(QStringLiteral("tmrSaveSettings"));
    m_settingsTimer->setInterval(1000);
    connect(m_settingsTimer, &QTimer::timeout, this, [this] { WriteSettings(false); });
}

void frmMain::MDIForm_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;

    auto place = [](const char *name, double def) {
        const std::optional<double> v = ToNumber(Setting(name, QString::number(def)));
        return v ? *v : def;
    };
    double left = place("MainLeft", 1000), top = place("MainTop", 1000);
    double width = place("MainWidth", 6500), height = place("MainHeight", 6500);

    // A placement off every screen (another monitor set-up, a damaged value) or too
    // small to use falls back to the defaults.
    auto pixels = [&] {
        return QRect(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height));
    };
    bool visible = false;
    const QRect r = pixels();
    if (r.width() >= 100 && r.height() >= 80) {
        for (const QScreen *screen : QGuiApplication::screens()) {
            const QRect overlap = screen->availableGeometry().intersected(r);
            if (overlap.width() >= 50 && overlap.height() >= 30)
                visible = true;
        }
        if (QGuiApplication::screens().isEmpty())
            visible = true;
    }
    if (!visible) {
        left = 1000;
        top = 1000;
        width = 6500;
        height = 6500;
    }
    const QRect placed = pixels();
    setWindowState(Qt::WindowNoState);
    move(placed.topLeft());
    resize(placed.size());
    m_placedPixels = QRect(pos(), size());
    m_placedTwips[0] = left;
    m_placedTwips[1] = top;
    m_placedTwips[2] = width;
    m_placedTwips[3] = height;

    IconStyle = qBound(0, ReadInt("IconStyle", 0, INT_MIN, INT_MAX), 2);
    ButtonStyle = ReadInt("ButtonStyle", 0, 0, 1);
}

void frmMain::showEvent(QShowEvent *event)
{
    MDIForm_Load();
    QMainWindow::showEvent(event);
    if (!m_started)
        QTimer::singleShot(0, this, &frmMain::RunStartup);
}

void frmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && m_started && !m_shuttingDown)
        RefreshPasteState(m_pasteAllowed); // text copied elsewhere enables Paste
}

void frmMain::RunStartup()
{
    if (m_started)
        return;
    m_started = true;
    SetMainForm(this);

    {
        frmSplash splash(this, isVisible() ? this : nullptr);
        RunModal(splash);
    }
    if (DB == nullptr)
        return; // the fatal path has already shut down
    m_settingsTimer->start();
}

void frmMain::PerformSplashScreenInit()
{
    m_pasteAllowed = false;
    ReadSettings();

    OpenSaveNodeKey = QStringLiteral("F:0");
    OpenSaveViewType = 2;
    OpenSaveArrangeKey = 0;
    OpenSaveArrangeOrder = 0;

    // Recent recipes; gaps in the stored numbers close up.
    MRUList.clear();
    for (int i = 0; i < 6; ++i) {
        const QString name = ReadSetting(kMRU, QStringLiteral("File%1").arg(i)).trimmed();
        if (!name.isEmpty() && MRUList.size() < MaxMRU)
            MRUList.append(name);
    }
    RefreshMRUMenu();

    m_writtenSettings = CurrentSettings();
    m_writtenMRU = MRUList;

    if (!OpenMainDatabase())
        return;
    try {
        CreateRecipeTree();
        CheckEnableDelete();
    } catch (const AppError &e) {
        MsgBox(QStringLiteral("Could not read the recipes:\r\n") + e.description(), vbOKOnly + vbExclamation,
               QStringLiteral("Error"));
    }
    m_docCounter = 0;
}

void frmMain::ReadSettings()
{
    const int childState = ReadInt("ChildState", 0, 0, 2);
    m_childState = childState == 2 ? 2 : 0;
    AppendRows = ReadBool("AppendRows", false);
    if (mnuEditAppendFlag)
        mnuEditAppendFlag->setChecked(AppendRows);
    HopForm = ReadInt("HopForm", 0, 0, 2);
    HopSocks = ReadBool("HopSocks", true);
    HopExtraction = Setting("HopExtraction", QStringLiteral("1.0"));
    GrainExtraction = Setting("GrainExtraction", QStringLiteral("40%"));
    WaterProfile = Setting("WaterProfile", QString());
    Packaging = ReadInt("Packaging", 0, 0, 1);
    BoilVol = Setting("BoilVol", QString());
    TotalVol = Setting("TotalVol", QString());
    IBUMethod = ReadInt("IBUMethod", 0, 0, 2);
    ReportType = ReadInt("ReportType", 0, 0, 2);
    CopyHeaders = ReadBool("CopyHeaders", false);
    PasteMismatchSize = ReadBool("PasteMismatchSize", false);
    ShowAssistantAtStartup = ReadBool("ShowAssistantAtStartup", true);
    SetDoAutoSave(ReadBool("DoAutoSave", false));
    DoAutoSaveEvery = ReadInt("DoAutoSaveEvery", 5, 1, 1440);
    AskNonUndoableChange = ReadBool("AskBeforeNonUndoableChange", true);
    QuickPrintFromToolbar = ReadBool("QuickPrintFromToolbar", true);
    GridReadOnlyBg = quint32(ReadInt("GridReadOnlyBg", 65535, 0, 0xFFFFFF));
    GridTotalBg = quint32(ReadInt("GridTotalBg", 65280, 0, 0xFFFFFF));
    GridReadOnlyFg = quint32(ReadInt("GridReadOnlyFg", 1, 0, 0xFFFFFF));
    GridTotalFg = quint32(ReadInt("GridTotalFg", 1, 0, 0xFFFFFF));
    LPMaxIter = ReadInt("LPMaxIter", 1000, 1, 100000000);
}

QHash<QString, QString> frmMain::CurrentSettings() const
{
    QHash<QString, QString> v;
    if (!isMinimized()) {
        // Twips to pixels rounds; an unmoved window keeps the twips it was given.
        const bool unmoved = m_loaded && QRect(pos(), size()) == m_placedPixels;
        v.insert(QStringLiteral("MainLeft"), QString::number(unmoved ? m_placedTwips[0] : PixelsToTwipsX(x())));
        v.insert(QStringLiteral("MainTop"), QString::number(unmoved ? m_placedTwips[1] : PixelsToTwipsY(y())));
        v.insert(QStringLiteral("MainWidth"), QString::number(unmoved ? m_placedTwips[2] : PixelsToTwipsX(width())));
        v.insert(QStringLiteral("MainHeight"),
                 QString::number(unmoved ? m_placedTwips[3] : PixelsToTwipsY(height())));
    }
    v.insert(QStringLiteral("ChildState"), QString::number(m_childState));
    v.insert(QStringLiteral("AppendRows"), AppendRows ? QStringLiteral("1") : QStringLiteral("0"));
    v.insert(QStringLiteral("HopForm"), QString::number(HopForm));
    v.insert(QStringLiteral("HopSocks"), BoolText(HopSocks));
    v.insert(QStringLiteral("HopExtraction"), HopExtraction);
    v.insert(QStringLiteral("GrainExtraction"), GrainExtraction);
    v.insert(QStringLiteral("WaterProfile"), WaterProfile);
    v.insert(QStringLiteral("Packaging"), QString::number(Packaging));
    v.insert(QStringLiteral("BoilVol"), BoilVol);
    v.insert(QStringLiteral("TotalVol"), TotalVol);
    v.insert(QStringLiteral("IBUMethod"), QString::number(IBUMethod));
    v.insert(QStringLiteral("ReportType"), QString::number(ReportType));
    v.insert(QStringLiteral("CopyHeaders"), BoolText(CopyHeaders));
    v.insert(QStringLiteral("PasteMismatchSize"), BoolText(PasteMismatchSize));
    v.insert(QStringLiteral("ShowAssistantAtStartup"), BoolText(ShowAssistantAtStartup));
    v.insert(QStringLiteral("DoAutoSave"), BoolText(DoAutoSave()));
    v.insert(QStringLiteral("DoAutoSaveEvery"), QString::number(DoAutoSaveEvery));
    v.insert(QStringLiteral("AskBeforeNonUndoableChange"), BoolText(AskNonUndoableChange));
    v.insert(QStringLiteral("QuickPrintFromToolbar"), BoolText(QuickPrintFromToolbar));
    v.insert(QStringLiteral("IconStyle"), QString::number(IconStyle));
    v.insert(QStringLiteral("ButtonStyle"), QString::number(ButtonStyle));
    v.insert(QStringLiteral("GridReadOnlyBg"), QString::number(GridReadOnlyBg));
    v.insert(QStringLiteral("GridTotalBg"), QString::number(GridTotalBg));
    v.insert(QStringLiteral("GridReadOnlyFg"), QString::number(GridReadOnlyFg));
    v.insert(QStringLiteral("GridTotalFg"), QString::number(GridTotalFg));
    return v;
}

void frmMain::WriteSettings(bool all)
{
    const QHash<QString, QString> now = CurrentSettings();
    for (const char *n : kWriteOrder) {
        const QString name = QString::fromLatin1(n);
        const auto it = now.constFind(name);
        if (it == now.constEnd())
            continue; // placement of a minimised window
        if (all || m_writtenSettings.value(name) != *it || !m_writtenSettings.contains(name)) {
            WriteSetting(kSettings, name, *it);
            m_writtenSettings.insert(name, *it);
        }
    }

    QStringList names;
    for (const QString &name : std::as_const(MRUList)) {
        if (names.size() < 6 && !RecipeNameKey(name).isEmpty())
            names.append(RecipeNameKey(name));
    }
    if (all || names != m_writtenMRU) {
        for (int i = 0; i < names.size(); ++i)
            WriteSetting(kMRU, QStringLiteral("File%1").arg(i), names.at(i));
        // Entries that left the list must not come back at the next start.
        if (std::unique_ptr<QSettings> store = OpenSettingsKey(kMRU, SettingsRoot::CurrentUser)) {
            for (int i = int(names.size()); i < 6; ++i)
                store->remove(QStringLiteral("File%1").arg(i));
            store->sync();
        }
        m_writtenMRU = names;
    }
}

bool frmMain::OpenMainDatabase()
{
    QString folder = ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : ProgramFolder;
    const QString path = QDir(folder).filePath(QStringLiteral("Maltwright.db"));
    try {
        if (!QFileInfo::exists(path))
            throw AppError(2, QStringLiteral("OpenMainDatabase"),
                           QStringLiteral("The file '%1' does not exist.").arg(QDir::toNativeSeparators(path)));
        auto db = std::make_unique<Database>(Database::openExclusive(path));
        // SQLite reads an empty or foreign file as an empty database: without the
        // program's tables it is not the main database, and every command would fail.
        for (const QString &table : MainSchemaTables()) {
            if (!db->tableExists(table))
                throw AppError(2, QStringLiteral("OpenMainDatabase"),
                               QStringLiteral("The file '%1' is not a Maltwright database (it has no table %2).")
                                   .arg(QDir::toNativeSeparators(path), table));
        }
        CloseMainDatabase();
        m_ownedDb = db.release();
        DB = m_ownedDb;
        SetMainDatabase(DB);
        return true;
    } catch (const AppError &e) {
        MsgBox(QStringLiteral("Could not open Maltwright database!\r\n") + e.description(), vbOKOnly + vbCritical,
               QStringLiteral("Fatal Error"));
    }
    m_exitCode = 1;
    MDIForm_Unload();
    return false;
}

void frmMain::CloseMainDatabase()
{
    if (m_ownedDb && MainDatabase() == m_ownedDb) {
        DestroyRecipeTree();
        SetMainDatabase(nullptr);
    }
    if (m_ownedDb) {
        if (DB == m_ownedDb)
            DB = nullptr;
        delete m_ownedDb;
        m_ownedDb = nullptr;
    }
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (m_shuttingDown) {
        event->accept();
        return;
    }
    if (MDIForm_QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    MDIForm_Unload();
}

bool frmMain::MDIForm_QueryUnload()
{
    const QList<frmDocument *> docs = Documents();
    qsizetype count = docs.size();
    for (frmDocument *doc : docs) {
        if (!Documents().contains(doc))
            continue;
        if (auto *sub = qobject_cast<QMdiSubWindow *>(doc->parentWidget()))
            sub->close();
        else
            doc->close();
        const qsizetype now = Documents().size();
        if (now >= count)
            return true; // refused: the shut-down stops here
        count = now;
    }
    return !Documents().isEmpty();
}

void frmMain::MDIForm_Unload()
{
    if (m_shuttingDown)
        return;
    m_shuttingDown = true;
    m_settingsTimer->stop();
    WriteSettings(true);
    CloseMainDatabase();
    DB = nullptr;
    FreeColorTable();
    if (MainForm() == this)
        SetMainForm(nullptr);
    EndProcess(m_exitCode);
}
