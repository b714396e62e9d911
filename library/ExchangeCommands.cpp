#include "library/ExchangeCommands.h"

#include "core/MainDatabase.h"
#include "core/SettingsStore.h"
#include "library/ExchangeFile.h"
#include "library/LibraryOpsSupport.h"
#include "library/MWTree.h"
#include "library/NodeKey.h"
#include "library/RecipeChooser.h"
#include "library/RecipeLibraryOps.h"
#include "library/frmChooseFolder.h"
#include "library/frmImportExport.h"
#include "library/frmStylesNotImported.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/Schema.h"
#include "platform/SystemServices.h"
#include "recipe/RecipeTables.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kError = QStringLiteral("Error");

Database *OpenMainDatabase()
{
    Database *main = MainDatabase();
    if (main == nullptr || !main->isOpen()) {
        MsgBox(QStringLiteral("The recipe database is not open."), vbOKOnly, kError);
        return nullptr;
    }
    return main;
}

std::optional<ExchangeChoice> ChooseRecipes(const ExchangeSteps &steps, Database &db, bool import)
{
    if (steps.ChooseRecipes)
        return steps.ChooseRecipes(db, import);
    return ExchangeChoice{StoredRecipeNames(db), false};
}

// Both paths name one file (through links too).
bool SameFile(const QString &a, const QString &b)
{
    std::error_code ec;
    return std::filesystem::equivalent(std::filesystem::path(a.toStdString()), std::filesystem::path(b.toStdString()),
                                       ec)
           && !ec;
}

// The recipes of an older exchange file, carried into the new one in one transaction.
void CopyRecipes(Database &from, Database &to)
{
    std::vector<qint64> ids;
    {
        Statement s = from.query(QStringLiteral("SELECT ID FROM RECIPES ORDER BY ID"));
        while (s.next())
            ids.push_back(s.integer(0));
    }
    Transaction tx(to);
    for (const qint64 id : ids)
        if (std::optional<RecipeRecord> record = ReadRecipeById(from, id, RecipeStore::Exchange))
            InsertRecipe(to, *record, RecipeStore::Exchange);
    tx.commit();
}

// The header of the file open at fd carries the mark of an export's working file.
bool HasWorkingMark(int fd)
{
    unsigned char header[100];
    if (::pread(fd, header, sizeof header, 0) != ssize_t(sizeof header)
        || std::memcmp(header, "SQLite format 3", 16) != 0)
        return false;
    const quint32 mark = quint32(header[68]) << 24 | quint32(header[69]) << 16 | quint32(header[70]) << 8 | header[71];
    return qint32(mark) == ExchangeWorkingMark;
}

// An export writes ".<name>.XXXXXX" beside its target (six letters and digits), marks it
// in its header as its working file until it is complete, and holds an exclusive lock on
// it while it works; SQLite may add its journal ("-journal"). What a killed export left
// behind, unlocked and marked, goes with its journal. Every other file stays, however it
// is named: a link, a file of another user, a file without the mark (such as a user's
// copy of an exchange file), a journal without its working file.
void RemoveStaleTemporaries(const QFileInfo &target)
{
    static const QRegularExpression working(QStringLiteral("^[A-Za-z0-9]{6}$"));
    const QString prefix = QLatin1Char('.') + target.fileName() + QLatin1Char('.');
    const QDir folder(target.absolutePath());
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (!name.startsWith(prefix) || !working.match(name.mid(prefix.size())).hasMatch())
            continue;
        const QString path = folder.filePath(name);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        struct stat info {
        };
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid()
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && HasWorkingMark(fd)) {
            QFile::remove(path + QStringLiteral("-journal"));
            QFile::remove(path);
        }
        ::close(fd);
    }
}

const QString kFolderSection = QStringLiteral("Settings");
const QString kFolderName = QStringLiteral("ExchangeFolder");

// The export and import dialogs start where the last of them ended (kept with the
// settings, so from one run to the next), else in the user's documents folder.
QString ExchangeStartFolder()
{
    const QString last = ReadSetting(kFolderSection, kFolderName);
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// A dialog's answer: its file name, or empty when cancelled; a chosen file's folder is
// where the next dialog starts.
QString AskForExchangeFile(FileDialogRequest request, QWidget *parent)
{
    request.directory = ExchangeStartFolder();
    request.filter = ExchangeFileFilter();
    const QString path = GetFileName(request, parent);
    if (!path.isEmpty())
        WriteSetting(kFolderSection, kFolderName, QFileInfo(path).absolutePath()); // a convenience: failure is no error
    return path;
}

[[noreturn]] void CannotWrite(const QString &path, const QString &reason)
{
    throw AppError(ErrorCode::ExportFailed, QStringLiteral("ExportRecipesToFile"),
                   QStringLiteral("Could not write \"%1\": %2").arg(PrintableText(path), reason));
}

} // namespace

ExchangeSteps ExchangeDialogSteps(QWidget *parent)
{
    ExchangeSteps steps;
    steps.Parent = parent;
    steps.ChooseRecipes = [parent](Database &db, bool import) -> std::optional<ExchangeChoice> {
        frmImportExport dialog(parent);
        dialog.SetDB(&db);
        dialog.SetImport(import);
        RunModal(dialog);
        if (dialog.Cancelled())
            return std::nullopt;
        return ExchangeChoice{dialog.RecipeChooser1->Selection(), !import && dialog.chkAppend->isChecked()};
    };
    steps.ChooseFolder = [parent]() -> std::optional<int> {
        frmChooseFolder dialog(parent);
        dialog.SetStyleFolders(false);
        dialog.SetFolderID(0);
        RunModal(dialog);
        if (dialog.Cancelled())
            return std::nullopt;
        return dialog.FolderID();
    };
    return steps;
}

TransferResult ExportRecipesToFile(Database &main, const QStringList &names, const QString &path, bool append)
{
    const QFileInfo target(QFileInfo(path).absoluteFilePath());
    RemoveStaleTemporaries(target);
    if (!main.path().isEmpty() && SameFile(target.filePath(), main.path()))
        throw ExchangeFileError(target.filePath(), QStringLiteral("It is the recipe database."));
    // Appending reads the older file, which must be an exchange file; replacing does not.
    std::optional<Database> older;
    if (append && target.exists())
        older = OpenExchangeFile(target.filePath());
    const bool replacing = target.exists();

    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        CannotWrite(target.filePath(), temp.errorString());
    // Held until the file is renamed or removed, so that no other export takes it for a
    // left-over (SQLite's own locks are of another kind). Where the file system has no
    // such locks, nobody removes it either.
    ::flock(int(temp.handle()), LOCK_EX | LOCK_NB);

    TransferResult result;
    try {
        Database file = Database::openOrCreate(temp.fileName());
        // The mark first, in a commit of its own: whenever the export is killed from here
        // on, the next one knows the file for its own.
        file.exec(QStringLiteral("PRAGMA application_id = %1").arg(ExchangeWorkingMark));
        ApplyExchangeSchema(file);
        if (append && older)
            CopyRecipes(*older, file);
        result = ExportRecipes(names, main, file);
        if (!result.Failed)
            file.exec(QStringLiteral("PRAGMA application_id = 0")); // complete: an exchange file like any other
        file.close();
    } catch (const DbError &e) {
        CannotWrite(target.filePath(), e.description());
    }
    // The transfer has shown its failure; the older file stays as it was.
    if (result.Failed)
        return result;

    const QFileDevice::Permissions permissions = replacing ? QFile::permissions(target.filePath())
                                                           : QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                 | QFileDevice::ReadUser | QFileDevice::WriteUser
                                                                 | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    older.reset();
    QFile::setPermissions(temp.fileName(), permissions);
    std::error_code ec;
    std::filesystem::rename(temp.fileName().toStdString(), target.filePath().toStdString(), ec);
    if (ec)
        CannotWrite(target.filePath(), QString::fromStdString(ec.message()));
    temp.setAutoRemove(false);
    return result;
}

TransferResult ExportRecipesCommand(const ExchangeSteps &steps)
{
    Database *main = OpenMainDatabase();
    if (main == nullptr)
        return {};
    std::optional<ExchangeChoice> choice;
    try {
        choice = ChooseRecipes(steps, *main, false);
    } catch (const AppError &) {
        // As a cancelled dialog: nothing was chosen, nothing happens.
        return {};
    }
    if (!choice || choice->Names.isEmpty())
        return {};

    FileDialogRequest request;
    request.save = true;
    request.caption = QStringLiteral("Export Recipes");
    request.confirmOverwrite = false; // asked below, once the extension is known
    QString path = AskForExchangeFile(request, steps.Parent);
    if (path.isEmpty())
        return {};
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + ExchangeFileExtension();
    if (!choice->Append && QFileInfo::exists(path)
        && MsgBox(QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName()),
                  vbYesNo + vbExclamation + vbDefaultButton2, request.caption)
               != vbYes)
        return {};

    try {
        return ExportRecipesToFile(*main, choice->Names, path, choice->Append);
    } catch (const ExchangeFileError &e) {
        MsgBox(NotRecognizedText(path, e.description()), vbOKOnly, kError);
    } catch (const AppError &e) {
        MsgBox(e.description(), vbOKOnly, kError);
    }
    return {};
}

ImportOutcome ImportRecipeFile(const QString &path, const ExchangeSteps &steps)
{
    ImportOutcome outcome;
    Database *main = OpenMainDatabase();
    if (main == nullptr)
        return outcome;
    std::optional<Database> file;
    try {
        file = OpenExchangeFile(path);
    } catch (const ExchangeFileError &e) {
        MsgBox(NotRecognizedText(path, e.description()), vbOKOnly, kError);
        return outcome;
    }
    try {
        const std::optional<ExchangeChoice> choice = ChooseRecipes(steps, *file, true);
        if (!choice)
            return outcome;
        const std::optional<int> folder = steps.ChooseFolder ? steps.ChooseFolder() : std::optional<int>(0);
        if (!folder)
            return outcome;
        outcome.Result = ImportRecipes(choice->Names, *file, *main, *folder);
        outcome.Transferred = true;
        if (!outcome.Result.StylesNotImported.empty())
            frmStylesNotImported::InformUser(outcome.Result.StylesNotImported, steps.Parent);
    } catch (const AppError &e) {
        MsgBox(e.description(), vbOKOnly, kError);
    }
    return outcome;
}

void UpdateRecipeTreeAfterImport(const ImportOutcome &outcome)
{
    if (!outcome.Transferred)
        return;
    if (!gTree) {
        CreateRecipeTree();
        return;
    }
    try {
        for (const qint64 id : outcome.Result.Replaced)
            for (RecipeView view : kRecipeViews)
                LibraryOps::RemoveIfPresent(gTree, RecipeKey(int(id), view));
        const QSet<qint64> replaced(outcome.Result.Replaced.begin(), outcome.Result.Replaced.end());
        for (const StoredRecipe &r : outcome.Result.Stored)
            if (!replaced.contains(r.Id)) // replaced again later in the same import
                AddStoredRecipeNodes(int(r.Id), r.Name, int(r.FolderId), int(r.StyleId));
    } catch (const AppError &) {
        CreateRecipeTree();
    }
}

ImportOutcome ImportRecipesCommand(const ExchangeSteps &steps)
{
    FileDialogRequest request;
    request.caption = QStringLiteral("Import Recipes");
    const QString path = AskForExchangeFile(request, steps.Parent);
    if (path.isEmpty())
        return {};
    return ImportRecipeFile(path, steps);
}
