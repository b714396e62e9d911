/*
 * Finds and shows help pages. A form name and context are looked up in the help database for a
 * page name. ShowHelpPage then either opens the index page directly or writes a page generated
 * from a template into the user's cache folder and opens that one. The program and user folders
 * come from global overrides, with defaults while they are empty. Failures are reported in message
 * boxes, and WriteHelpIndex also returns false when it fails.
 */
#include "shell/ContextHelp.h"

#include "platform/Database.h"
#include "platform/GuardedCall.h"
#include "platform/MessageBox.h"
#include "platform/SystemServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace {

// An empty override means the default folder, so setting an empty string restores it.
QString g_programFolder;
QString g_userFolder;

const QString kPagesFolder = QStringLiteral("OnlineHelp");
const QString kGeneratedPage = QStringLiteral("temp_index.html");

QString HtmlAttribute(const QString &text)
{
    // toHtmlEscaped leaves single quotes alone; replacing them as well lets the text sit in an
    // attribute quoted either way.
    return text.toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;"));
}

void ReportBrowsingFailure(const QString &description, int number)
{
    MsgBox(QStringLiteral("Error Browsing to Help Page: ") + description + QStringLiteral(" (")
               + QString::number(number) + QStringLiteral(")"),
           vbOKOnly, QStringLiteral("Error Showing Help"));
}

void ReportFileFailure(const QFile &file)
{
    // The number shown is the QFileDevice error value as an int.
    ReportBrowsingFailure(file.errorString(), int(file.error()));
}

const QString kNotFound = QStringLiteral("File or Path Not Found");
const QString kNoProgram = QStringLiteral("No Program is Associated with this File Extension");
const QString kAccessDenied = QStringLiteral("Access Denied");

// The launcher's verdicts in their own words; any other end in words of what went wrong
// where its code tells it (the desktop's opener's 1 and 4, a shell's 127), with the code
// or the signal that stopped it.
QString ReasonFor(UrlOpenFailure failure, const LauncherEnd &end)
{
    switch (failure) {
    case UrlOpenFailure::NoProgram:
        return kNoProgram;
    case UrlOpenFailure::NotFound:
        return kNotFound;
    case UrlOpenFailure::Unreadable:
        return kAccessDenied;
    case UrlOpenFailure::Failed:
        break;
    }
    // A signal takes precedence over the exit code, which is meaningless when the opener was
    // stopped.
    if (end.Signal != 0)
        return QStringLiteral("The desktop's opener was stopped before it opened the page (by signal %1).")
            .arg(end.Signal);
    switch (end.ExitCode) {
    case 1:
        return QStringLiteral(
            "The desktop's opener could not make sense of the page's address (it ended with code 1).");
    case 4:
        return QStringLiteral("The program the desktop chose for the page could not open it (the desktop's opener "
                              "ended with code 4).");
    case 127:
        return QStringLiteral("The desktop's opener could not find a program it needs (it ended with code 127).");
    default:
        return QStringLiteral("The desktop's opener could not open the page (it ended with code %1).")
            .arg(end.ExitCode);
    }
}

void ReportOpenFailure(const QString &target, const QString &reason)
{
    MsgBox(QStringLiteral("An error occurred opening the help document ") + QDir::toNativeSeparators(target)
               + QStringLiteral("\r\n") + reason,
           vbOKOnly, QStringLiteral("Error Showing Help"));
}

// Hands a page to the browser; a page that cannot be opened is reported, never dropped:
// also when the desktop's launcher says so only after the caller's window has closed.
void OpenHelpDocument(const QString &target)
{
    const QFileInfo file(target);
    QString reason;
    // Existence and readability are checked before the launcher is asked; OpenUrl returning false
    // counts as no associated program.
    if (!file.isFile())
        reason = kNotFound;
    else if (!file.isReadable())
        reason = kAccessDenied;
    else if (!OpenUrl(QUrl::fromLocalFile(file.absoluteFilePath()),
                      [target](UrlOpenFailure failure, const LauncherEnd &end) {
                          ReportOpenFailure(target, ReasonFor(failure, end));
                      }))
        reason = kNoProgram;
    // An empty reason means the launcher took the page; any later failure arrives through the
    // callback instead.
    if (!reason.isEmpty())
        ReportOpenFailure(target, reason);
}

} // namespace

QString HelpProgramFolder()
{
    return g_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_programFolder;
}

void SetHelpProgramFolder(const QString &folder)
{
    g_programFolder = folder;
}

QString HelpUserFolder()
{
    if (!g_userFolder.isEmpty())
        return g_userFolder;
    // Default: a fixed subfolder of the generic cache location.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(QStringLiteral("Quellmoor/Maltwright/help"));
}

void SetHelpUserFolder(const QString &folder)
{
    g_userFolder = folder;
}

Database OpenHelpDatabase()
{
    Database db = Database::openExisting(QDir(HelpProgramFolder()).filePath(QStringLiteral("help.db")));
    // Help is only ever read: the connection refuses any write.
    db.exec(QStringLiteral("PRAGMA query_only = ON"));
    return db;
}

void ShowContextHelp(const QString &formName, const QString &context)
{
    // No form name opens the index page without touching the database.
    if (formName.isEmpty()) {
        ShowHelpPage(QString());
        return;
    }
    const QString title = QStringLiteral("Error Loading Help Topic");
    QString page;
    try {
        Database db = OpenHelpDatabase();
        Statement row =
            db.query(QStringLiteral("SELECT HELP_URL FROM CONTEXT_HELP WHERE FORM_NAME = ?1 AND FORM_CONTEXT = ?2"),
                     formName, context);
        // No matching row gives a topic-not-found box and opens no page; only the first row is
        // used.
        if (!row.next()) {
            MsgBox(QStringLiteral("Error: Topic Not Found"), vbOKOnly, title);
            return;
        }
        page = row.text(0);
    } catch (...) {
        MsgBox(QStringLiteral("Error: ") + CurrentErrorText(), vbOKOnly, title);
        return;
    }
    // ShowHelpPage runs outside the try, so its own failures are not reported as topic-loading
    // errors.
    ShowHelpPage(page);
}

void ShowHelpPage(const QString &page)
{
    const QDir program(HelpProgramFolder());
    const QString pages = program.filePath(kPagesFolder);
    const QString trimmed = page.trimmed();
    // An empty page name or home.html, in any letter case, opens index.html directly, with no
    // folder check and no generated page.
    if (trimmed.isEmpty() || trimmed.compare(QLatin1String("home.html"), Qt::CaseInsensitive) == 0) {
        OpenHelpDocument(QDir(pages).filePath(QStringLiteral("index.html")));
        return;
    }
    // A missing pages folder is reported with QFileDevice::OpenError as its number.
    if (!QFileInfo(pages).isDir()) {
        ReportBrowsingFailure(QStringLiteral("The help pages were not found in ") + QDir::toNativeSeparators(pages),
                              int(QFileDevice::OpenError));
        return;
    }
    // The program's folder is not the user's to write (an installed program's is
    // read-only): the page goes to the user's cache and links back to the program's pages.
    QDir().mkpath(HelpUserFolder());
    const QString output = QDir(HelpUserFolder()).filePath(kGeneratedPage);
    // The trailing slash makes relative links resolve inside the pages folder; the address is
    // percent-encoded, so a space becomes %20.
    const QString base = QUrl::fromLocalFile(pages + QStringLiteral("/")).toString(QUrl::FullyEncoded);
    // The untrimmed page name goes into the template.
    if (WriteHelpIndex(output, page, program.filePath(QStringLiteral("index_template.dat")), base))
        OpenHelpDocument(output);
}

bool WriteHelpIndex(const QString &outputPath, const QString &startPage, const QString &templatePath,
                    const QString &baseHref)
{
    QFile in(templatePath);
    if (!in.open(QIODevice::ReadOnly)) {
        ReportFileFailure(in);
        return false;
    }
    QString html = QString::fromUtf8(in.readAll());
    // A read error after a successful open is reported as well.
    if (in.error() != QFileDevice::NoError) {
        ReportFileFailure(in);
        return false;
    }
    // Every $START_PAGE in the template is replaced, escaped for an attribute.
    html.replace(QStringLiteral("$START_PAGE"), HtmlAttribute(startPage));
    if (!baseHref.isEmpty()) {
        const QString link = QStringLiteral("<base href=\"") + HtmlAttribute(baseHref) + QStringLiteral("\">");
        const QRegularExpressionMatch head =
            QRegularExpression(QStringLiteral("<head[^>]*>"), QRegularExpression::CaseInsensitiveOption).match(html);
        // The base tag goes right after the first head tag, whatever its attributes; a template
        // without one gets it at the very start.
        html.insert(head.hasMatch() ? head.capturedEnd() : 0, link);
    }
    QFile out(outputPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ReportFileFailure(out);
        return false;
    }
    const QByteArray bytes = html.toUtf8();
    // A short write or a failed flush counts as failure, and the file may then be left incomplete.
    if (out.write(bytes) != bytes.size() || !out.flush()) {
        ReportFileFailure(out);
        return false;
    }
    return true;
}

bool IsContextHelpKey(const QKeyEvent *event)
{
    // Only F1 with no Shift, Ctrl or Alt counts; other modifiers, such as Meta, are not tested.
    return event->key() == Qt::Key_F1
           && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}
