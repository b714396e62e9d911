// The main window's doors to the recipe library: the recipe explorer, File > Import and
// File > Export, and the other ways an exchange file arrives (the command line, files
// dropped on the frame, the command channel), which all end in ImportExchangeFile.
#include "shell/frmMain.h"

#include "library/ExchangeCommands.h"
#include "library/MWTree.h"
#include "library/RecipeTransfer.h"
#include "library/frmExplorer.h"
#include "platform/BusyWait.h"
#include "platform/GuardedCall.h"
#include "platform/SystemServices.h"
#include "platform/WaitCursor.h"
#include "shell/CommandChannel.h"
#include "shell/SingleInstance.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QUrl>

namespace {

// The local files a drag carries, in its order; none for other data.
QStringList DraggedFiles(const QMimeData *data)
{
    QStringList files;
    if (data && data->hasUrls()) {
        for (const QUrl &url : data->urls()) {
            if (url.isLocalFile())
                files << url.toLocalFile();
        }
    }
    return files;
}

class FileDrops : public QObject
{
public:
    explicit FileDrops(frmMain *main) : QObject(main), m_main(main) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDropEvent *>(event);
            if (DraggedFiles(drag->mimeData()).isEmpty())
                return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            const QStringList files = DraggedFiles(drop->mimeData());
            if (files.isEmpty())
                return false;
            drop->acceptProposedAction();
            // The drag's source waits for the drop to end: import after it has.
            QMetaObject::invokeMethod(m_main,
                                      Guarded(CommandErrorBox(QStringLiteral("import"), m_main),
                                              [main = m_main, files] { main->ImportFiles(files); }),
                                      Qt::QueuedConnection);
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    frmMain *m_main;
};

} // namespace

ErrorBox frmMain::ReadingErrorBox(const QString &what)
{
    return ErrorBox{.lead = what, .style = vbOKOnly + vbExclamation, .detail = ErrorBox::Description};
}

void frmMain::mnuToolsExplorer_Click()
{
    GuardedCall(ReadingErrorBox(QStringLiteral("Error in the recipe explorer:")), [&] {
        QStringList toOpen;
        {
            frmExplorer explorer(this);
            explorer.SetViewType(OpenSaveViewType);
            explorer.SetArrangeKey(OpenSaveArrangeKey);
            explorer.SetArrangeOrder(OpenSaveArrangeOrder);
            RunModal(explorer);
            OpenSaveViewType = explorer.ViewType();
            OpenSaveArrangeKey = explorer.ArrangeKey();
            OpenSaveArrangeOrder = explorer.ArrangeOrder();
            toOpen = explorer.RecipesToOpen();
        }
        const WaitCursor wait;
        for (const QString &name : std::as_const(toOpen))
            LoadDoc(name);
    });
    // The explorer may have deleted the last stored recipe.
    CheckEnableDelete();
}

namespace {

// After an import the tree takes the recipes it wrote and loses those it replaced; then
// what the brewer typed or clicked while the transfer ran is handled.
void AfterImport(frmMain &main, const ImportOutcome &outcome)
{
    if (outcome.Transferred) {
        const WaitCursor wait;
        GuardedCall(frmMain::ReadingErrorBox(QStringLiteral("Could not read the recipes:")),
                    [&outcome] { UpdateRecipeTreeAfterImport(outcome); });
    }
    main.CheckEnableDelete();
    HandOnHeldInput();
}

} // namespace

void frmMain::mnuFileImport_Click()
{
    AfterImport(*this, ImportRecipesCommand(ExchangeDialogSteps(this)));
}

void frmMain::mnuFileExport_Click()
{
    ExportRecipesCommand(ExchangeDialogSteps(this));
}

void frmMain::ImportExchangeFile(const QString &path)
{
    AfterImport(*this, ImportRecipeFile(path, ExchangeDialogSteps(this)));
}

void frmMain::ImportFiles(const QStringList &paths)
{
    ImportExistingFiles(paths, [this](const QString &file) { ImportExchangeFile(file); });
}

void frmMain::AcceptDroppedFiles()
{
    setAcceptDrops(true);
    installEventFilter(new FileDrops(this));
}

void frmMain::TimeTransferProgress()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("MALTWRIGHT_PROGRESS_MS", &ok);
    if (ok && ms >= 0)
        SetTransferProgressDelay(ms);
}

void frmMain::AttachSingleInstance(SingleInstance &instance, const QStringList &commandLine)
{
    CommandLineFiles = commandLine;
    connect(&instance, &SingleInstance::ActivateRequested, this, [this] {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        raise();
        activateWindow();
    });
    connect(&instance, &SingleInstance::ImportRequested, this,
            Guarded(CommandErrorBox(QStringLiteral("import"), this),
                    [this](const QString &path) { ImportExchangeFile(path); }));
    instance.Ready = [this] {
        return CommandChannelOn && !CommandChannelBusy() && QApplication::activeModalWidget() == nullptr
               && QApplication::activePopupWidget() == nullptr && !BusyWaiting();
    };
}

void frmMain::ImportFromCommandLine()
{
    ImportFiles(std::exchange(CommandLineFiles, {}));
}
