// The main window's life: placement, the start-up sequence with the splash, the
// settings read at start-up and written back, the main database, and the shut-down.
#include "shell/frmMain.h"

#include "core/MainDatabase.h"
#include "core/Scales.h"
#include "core/SettingsStore.h"
#include "editor/frmDocument.h"
#include "library/MWTree.h"
#include "platform/BusyWait.h"
#include "platform/Database.h"
#include "platform/GuardedCall.h"
#include "platform/SystemServices.h"
#include "platform/Twips.h"
#include "platform/UserDatabase.h"
#include "shell/OneWindowDoubleClicks.h"
#include "shell/frmSplash.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kMRU = QStringLiteral("MRU");

// The area of all screens in twips (a wide one when there is no screen at all).
struct TwipsArea {
    double left, top, right, bottom;
};
TwipsArea ScreensInTwips()
{
    QRect all;
    for (const QScreen *screen : QGuiApplication::screens())
        all |= screen->availableGeometry();
    if (all.isEmpty())
        all = QRect(0, 0, 16384, 16384);
    return {double(PixelsToTwipsX(all.left())), double(PixelsToTwipsY(all.top())),
            double(PixelsToTwipsX(all.right() + 1)), double(PixelsToTwipsY(all.bottom() + 1))};
}

} // namespace

void frmMain::BuildFrame()
{
    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea);
    InstallOneWindowDoubleClicks();
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *sub) {
        auto *doc = sub ? qobject_cast<frmDocument *>(sub->widget()) : nullptr;
        m_comingForward = nullptr;
        SetActiveChild(doc);
        // The window comes forward with the keys where it left them, whoever brought it
        // (another window closing included), and pushes its whole command state.
        if (doc) {
            doc->GiveKeysBack();
            doc->Form_Activate();
        }
    });
    ProgramFolder = QCoreApplication::applicationDirPath();

    // Settings are written as they change too, so an abnormal end loses nothing: a
    // second after a change, so a window dragged across the screen is written once.
    m_settingsTimer = new QTimer(this);
    m_settingsTimer->setObjectName(QStringLiteral("tmrSaveSettings"));
    m_settingsTimer->setInterval(1000);
    m_settingsTimer->setSingleShot(true);
    connect(m_settingsTimer, &QTimer::timeout, this, [this] { WriteSettings(false); });
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &frmMain::NoteSettingsChange);
}

void frmMain::MDIForm_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;

    auto place = [](const char *name, double def) { return SettingNumber(QString::fromLatin1(name)).value_or(def); };
    double left = place("MainLeft", 1000), top = place("MainTop", 1000);
    double width = place("MainWidth", 6500), height = place("MainHeight", 6500);
    // Every value within the screens before any arithmetic: a damaged file may hold
    // anything, and 1e308 overflows a rectangle.
    const TwipsArea screens = ScreensInTwips();
    left = std::clamp(left, screens.left, screens.right);
    top = std::clamp(top, screens.top, screens.bottom);
    width = std::clamp(width, 0.0, screens.right - screens.left);
    height = std::clamp(height, 0.0, screens.bottom - screens.top);

    // A placement off every screen (another monitor set-up, a damaged value) or too
    // small to use falls back to the defaults.
    bool visible = false;
    const QRect r = TwipsRect(left, top, width, height);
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
    const QRect placed = TwipsRect(left, top, width, height);
    setWindowState(Qt::WindowNoState);
    move(placed.topLeft());
    resize(placed.size());
    m_placedPixels = QRect(pos(), size());
    m_placedTwips[0] = left;
    m_placedTwips[1] = top;
    m_placedTwips[2] = width;
    m_placedTwips[3] = height;

    ReadLook();
    ChangeToolbarIcons();
    ChangeWindowIcons();
    ChangeToolbarButtonStyle();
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
    InstallHelpHooks(true);

    if (frmSplash::QuitDelay() == 0) {
        // No pause asked for (scripted runs, benchmarks): the splash's work without its window.
        frmSplash::Initialise(this);
    } else {
        frmSplash splash(this, isVisible() ? this : nullptr);
        RunModal(splash);
    }
    if (MainDatabase() == nullptr)
        return; // the fatal path has already shut down
    // The splash had the keyboard: the main window takes it back. A window manager would
    // hand it over anyway; without one nobody else does.
    if (isVisible())
        activateWindow();
    m_splashDone = true;
    m_watchSettings = true;
    // A failing step is reported; start-up goes on with the next. Files named on the
    // command line are imported before the assistant shows.
    GuardedCall(CommandErrorBox(QStringLiteral("import"), this), [this] { ImportFromCommandLine(); });
    if (ShowAssistantAtStartup)
        GuardedCall(CommandErrorBox(QStringLiteral("assistant"), this), [this] { mnuToolsAssistant_Click(); });
    CommandChannelOn = true;
}

void frmMain::PerformSplashScreenInit()
{
    m_pasteAllowed = false;
    Read();
    SwitchAutoSave(DoAutoSave());
    if (mnuEditAppendFlag)
        mnuEditAppendFlag->setChecked(AppendRows);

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

    m_writtenSettings.clear();
    for (const auto &[name, value] : CurrentSettings())
        m_writtenSettings.insert(name, value);
    m_writtenMRU = MRUList;

    if (!OpenMainDatabase())
        return;
    GuardedCall(ReadingErrorBox(QStringLiteral("Could not read the recipes:")), [this] {
        CreateRecipeTree();
        CheckEnableDelete();
    });
    m_docCounter = 0;
}

QList<QPair<QString, QString>> frmMain::CurrentSettings() const
{
    QList<QPair<QString, QString>> v;
    if (!isMinimized()) {
        // Twips to pixels rounds; an unmoved window keeps the twips it was given.
        const bool unmoved = m_loaded && QRect(pos(), size()) == m_placedPixels;
        v.append({QStringLiteral("MainLeft"), QString::number(unmoved ? m_placedTwips[0] : PixelsToTwipsX(x()))});
        v.append({QStringLiteral("MainTop"), QString::number(unmoved ? m_placedTwips[1] : PixelsToTwipsY(y()))});
        v.append({QStringLiteral("MainWidth"), QString::number(unmoved ? m_placedTwips[2] : PixelsToTwipsX(width()))});
        v.append(
            {QStringLiteral("MainHeight"), QString::number(unmoved ? m_placedTwips[3] : PixelsToTwipsY(height()))});
    }
    return v + WrittenForms();
}

QList<SettingValue> frmMain::SettingsToWrite(bool all, QStringList &mruNames, bool &mruChanged) const
{
    // Everything goes into the file in one write, in the order of the section.
    QList<SettingValue> batch;
    for (const auto &[name, value] : CurrentSettings()) {
        const auto written = m_writtenSettings.constFind(name);
        if (all || written == m_writtenSettings.cend() || *written != value)
            batch.append({kSettings, name, value});
    }

    mruNames.clear();
    for (const QString &name : std::as_const(MRUList)) {
        if (mruNames.size() < 6 && !RecipeNameKey(name).isEmpty())
            mruNames.append(RecipeNameKey(name));
    }
    mruChanged = all || mruNames != m_writtenMRU;
    if (mruChanged) {
        for (int i = 0; i < 6; ++i) {
            const QString entry = QStringLiteral("File%1").arg(i);
            // Entries that left the list must not come back at the next start.
            batch.append({kMRU, entry, i < mruNames.size() ? std::optional<QString>(mruNames.at(i)) : std::nullopt});
        }
    }
    return batch;
}

void frmMain::NoteSettingsChange()
{
    // Nothing the brewer does reaches the windows while the program is busy with input held
    // (an export waiting for its file, each of its moments a turn of the event loop): a
    // change made otherwise, the window manager moving the window, is seen at the first turn
    // after.
    if (!m_watchSettings || m_shuttingDown || m_settingsTimer->isActive() || BusyWaiting())
        return;
    QStringList names;
    bool mruChanged = false;
    if (!SettingsToWrite(false, names, mruChanged).isEmpty())
        m_settingsTimer->start();
}

void frmMain::WriteSettings(bool all)
{
    QStringList names;
    bool mruChanged = false;
    const QList<SettingValue> batch = SettingsToWrite(all, names, mruChanged);
    if (batch.isEmpty() || !WriteSettingValues(batch))
        return;
    for (const SettingValue &v : batch) {
        if (v.section == kSettings)
            m_writtenSettings.insert(v.name, *v.value);
    }
    if (mruChanged)
        m_writtenMRU = names;
}

bool frmMain::OpenMainDatabase()
{
    QString folder = ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : ProgramFolder;
    // The database beside the program is the template of the user's own one.
    const QString path = QDir(folder).filePath(QStringLiteral("Maltwright.db"));
    try {
        auto db = std::make_unique<Database>(OpenUserDatabase(path, UserDatabasePath()));
        CloseMainDatabase();
        m_db = std::move(db);
        SetMainDatabase(m_db.get());
        return true;
    } catch (...) {
        ReportCurrentError(ErrorBox{.title = QStringLiteral("Fatal Error"),
                                    .lead = QStringLiteral("Could not open Maltwright database!"),
                                    .detail = ErrorBox::Description});
    }
    m_exitCode = 1;
    MDIForm_Unload();
    return false;
}

void frmMain::CloseMainDatabase()
{
    if (m_db) {
        if (MainDatabase() == m_db.get()) {
            DestroyRecipeTree();
            SetMainDatabase(nullptr);
        }
        m_db.reset();
    }
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (m_shuttingDown) {
        event->accept();
        return;
    }
    // A document that cannot be asked about keeps the program open.
    if (GuardedCall(CommandErrorBox(QStringLiteral("exit"), this), true, [this] { return MDIForm_QueryUnload(); })) {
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
    m_watchSettings = false;
    m_settingsTimer->stop();
    tmrAutoSave->stop();
    InstallHelpHooks(false);
    WriteSettings(true);
    CloseMainDatabase();
    FreeColorTable();
    if (MainForm() == this)
        SetMainForm(nullptr);
    EndProcess(m_exitCode);
}
