#pragma once
// Recipe exchange files (.MWR): SQLite files holding copies of the seven recipe tables,
// the style named by STYLE_NAME (platform/Schema.h makes them from the main schema).
//
// A file to read comes from outside. It is never opened by SQLite itself: its bytes are
// read into a private in-memory database (a file in WAL mode as one in rollback mode),
// read-only, with triggers, views and schema functions not marked safe switched off
// (defensive mode, trusted_schema off). It is accepted only when it holds exactly the
// recipe tables with exactly the expected columns and collations, indexes that compare by
// collations every connection knows, no views and no triggers, passes SQLite's quick
// check and holds no two recipes of one name. Reading it can therefore neither change the file nor run anything the file
// brings along, and every recipe it lists can be chosen on its own.
#include "platform/AppError.h"
#include "platform/Database.h"

#include <QByteArray>
#include <QString>

// The file dialogs' filter (either letter case) and the extension added to a name typed
// without one ("MWR").
QString ExchangeFileFilter();
QString ExchangeFileExtension();

// What the user is told about a file that is no exchange file: "File not recognized.",
// a line break, the path in double quotes (printable text only: PrintableText) and
// " is not valid Maltwright Recipe file";
// then, on a line of its own, the reason when one is given.
QString NotRecognizedText(const QString &path, const QString &reason = QString());

// A file that is not a recipe exchange file, or cannot be read as one. description()
// says why in a sentence (quoting at most a short piece of any name or value of the
// file); an import shows NotRecognizedText with it. unread(): its bytes could not be read
// (the system's reason, or too little memory), which says nothing of what the file is: an
// export adding to it says only that it could not write it.
class ExchangeFileError : public AppError
{
public:
    ExchangeFileError(const QString &path, const QString &reason, bool unread = false)
        : AppError(ErrorCode::NotAnExchangeFile, QStringLiteral("ExchangeFile"), reason), m_path(path), m_unread(unread)
    {}
    const QString &path() const { return m_path; }
    bool unread() const { return m_unread; }

private:
    QString m_path;
    bool m_unread;
};

// The mark an export's working file carries in its header (the application ID, "MWxp")
// while it is written; a finished exchange file has none (0). A working file is known by
// a code of its name besides (library/ExportWorkingFile.h); one of an earlier version,
// which has no code, by this mark alone.
constexpr qint32 ExchangeWorkingMark = 0x4D577870;

// Files larger than this are refused unread: a real one holds a few hundred kilobytes.
constexpr qint64 ExchangeFileMaxBytes = qint64(256) * 1024 * 1024;

// The bytes of the file at path, read with no more memory than the file needs, as a SQLite
// reader reads them (library/SqliteReading.h: one state the file had, waiting for a
// program writing it). Raises ExchangeFileError for a missing, unreadable or too large
// file, and AppError as CannotReadExchangeFile (ExchangeWait.h) where another program's
// change of it is unfinished, it has other names (hard links) or, past the wait, another
// program is in it.
QByteArray ReadExchangeFileBytes(const QString &path);

// Opens the exchange file at path for reading, as described above, its bytes read as
// ReadExchangeFileBytes reads them. Raises ExchangeFileError for a missing, unreadable,
// damaged or foreign file, and AppError as ReadExchangeFileBytes does.
Database OpenExchangeFile(const QString &path);
// The same for the file open at fd (read from its start; path only names it in errors).
Database OpenExchangeDescriptor(int fd, const QString &path);
// The same for a file's contents (path only names it in errors).
Database OpenExchangeData(const QByteArray &contents, const QString &path = QString());

// True when a file exists at path and is a recipe exchange file (false where it cannot be
// read now).
bool IsExchangeFile(const QString &path);

// The names of the recipes a database holds (main database or exchange file), in
// ascending order of name.
QStringList StoredRecipeNames(Database &db);
