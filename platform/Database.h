#pragma once
// Thin RAII layer over the SQLite C API.
//
// Every value reaches SQL through bound parameters: statements are never built by
// pasting text. Failures raise DbError (an AppError carrying SQLite's message); the
// command that started the work reports it.
//
// Every connection gets:
//   * the SQL function NAMEKEY(text): NameKey below (NULL stays NULL). The schema keeps
//     it in the NAME_KEY columns, so names match without regard to case, Unicode
//     letters included ('Märzen' = 'MÄRZEN'), while the columns themselves use only
//     SQLite's own collations and any SQLite tool can read and query the file;
//   * the collation NOCASE_U (Unicode-aware, case-insensitive), which the NAME columns
//     of older files name, so those can still be read and brought up to date;
//   * the SQL function UCASE(text): Unicode upper case (NULL stays NULL);
//   * no double-quoted string literals: "X" is always a name, so a missing column is
//     an error and never reads back as the text 'X';
//   * a busy timeout, journal_mode=DELETE and synchronous=FULL. The rollback journal
//     keeps each database one self-contained file (exchange files are handed around,
//     the main database is the brewer's only copy) and FULL syncs the journal and the
//     file on every commit, so a saved recipe survives a power cut. Writes are small
//     and rare, so the cost does not matter.
#include "platform/AppError.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>

struct sqlite3;
struct sqlite3_stmt;
struct StatementCache;
struct stat;
class FileHold;

// A failing SQLite call. number() is SQLite's extended result code. description() says
// in words what failed (SQLite's message; "The disk is full." for a full disk, or
// 'The temporary folder "<path>" is full.' when that is where SQLite found no room; "File
// too large", the system's words, for a file that would grow past the process's size limit;
// 'The folder "<path>" no longer exists.' when the database's folder was removed while it
// was open: platform/RemovedFolders.h; 'The file "<path>" no longer exists.' or 'The file
// "<path>" was replaced by another file.' when a write finds the file open no longer at its
// path, SQLITE_READONLY_DBMOVED; 'The file "<path>" is no longer locked for Maltwright
// alone: ...' when a write finds the hold of a file opened for this process alone lost,
// SQLITE_IOERR_LOCK: platform/HeldFiles.h) and is what a user may be shown; statement() holds
// the start of the statement that failed, for a developer, and never reaches a message box.
class DbError : public AppError
{
public:
    DbError(int sqliteCode, const QString &source, const QString &message, const QString &statement = QString())
        : AppError(sqliteCode, source, message), m_statement(statement)
    {}
    int sqliteCode() const { return number(); }
    int primaryCode() const { return number() & 0xFF; }
    const QString &statement() const { return m_statement; }

private:
    QString m_statement;
};

// The key under which a name is compared and kept unique: its Unicode case fold, without
// the white space at its ends ("  Märzen " and "MÄRZEN" give "märzen").
QString NameKey(const QString &name);

// "?1, ?2, ... ?count": the parameters of a statement that binds count values in order.
QString Placeholders(int count);

// Time stamps are stored as text "YYYY-MM-DD HH:MM:SS" (local time), which sorts by time.
QString DbTimeStamp(const QDateTime &when);
// Reads that form back (a 'T' separator and a date without time are accepted too);
// an invalid QDateTime for anything else.
QDateTime ParseDbTimeStamp(const QString &text);

class Database;

// A prepared statement. Parameters are numbered from 1 (positional "?" or "?NNN") or
// named (":name", "@name", "$name"; the name may be given without its prefix).
// Columns are numbered from 0 or found by name (without regard to case).
class Statement
{
public:
    Statement() = default;
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement();

    bool isValid() const { return m_stmt != nullptr; }
    QString sql() const;

    // Binding. A statement already stepped is reset first (bindings kept), so one
    // statement can be bound and run again in a loop.
    Statement &bind(int index, const QString &value);
    Statement &bind(int index, const char *value) { return bind(index, QString::fromUtf8(value)); }
    Statement &bind(int index, const QDateTime &value); // invalid = NULL
    Statement &bind(int index, const QVariant &value);  // null/invalid = NULL
    Statement &bind(int index, std::nullptr_t) { return bindNull(index); }
    Statement &bind(int index, bool value) { return bindInt64(index, value ? 1 : 0); }
    template <std::integral T>
    requires(!std::same_as<T, bool>) Statement &bind(int index, T value)
    {
        return bindInt64(index, static_cast<qint64>(value));
    }
    template <typename T>
    requires std::is_enum_v<T> Statement &bind(int index, T value)
    {
        return bindInt64(index, static_cast<qint64>(value));
    }
    template <std::floating_point T> Statement &bind(int index, T value)
    {
        return bindDouble(index, static_cast<double>(value));
    }
    Statement &bindNull(int index);
    Statement &bindInt64(int index, qint64 value);
    Statement &bindDouble(int index, double value);

    template <typename T> Statement &bind(const QString &name, const T &value)
    {
        return bind(parameterIndex(name), value);
    }
    Statement &bind(const QString &name, const char *value) { return bind(parameterIndex(name), value); }
    Statement &bindNull(const QString &name) { return bindNull(parameterIndex(name)); }

    // Binds the arguments to parameters 1, 2, ... in order.
    template <typename... A> Statement &bindAll(const A &...args)
    {
        int i = 0;
        (bind(++i, args), ...);
        return *this;
    }

    int parameterCount() const;
    int parameterIndex(const QString &name) const; // raises when there is no such parameter
    void clearBindings();
    void reset(); // back to before the first row; bindings kept

    // Stepping. next() returns true while a row is available, false once the statement
    // is done (and stays false until reset or rebind). run() steps to the end, ignoring
    // rows, and returns the number of rows the statement changed.
    bool next();
    int run();

    // Columns of the current row.
    int columnCount() const;
    QString columnName(int column) const;
    int columnIndex(const QString &name) const; // raises when there is no such column
    bool hasColumn(const QString &name) const;

    bool isNull(int column) const;
    bool isInteger(int column) const; // the value is stored as a whole number
    QString text(int column) const;   // NULL: a null QString
    // A TEXT value's UTF-8 bytes, valid until the next step; none for other types. Lists
    // of many rows read texts they keep once for all rows without a QString per row.
    std::optional<std::string_view> utf8(int column) const;
    qint64 integer(int column) const;     // NULL: 0
    int int32(int column) const;          // NULL: 0
    double real(int column) const;        // NULL: 0.0
    bool boolean(int column) const;       // NULL: false; text "TRUE"/"FALSE" understood too
    QDateTime dateTime(int column) const; // NULL or unreadable: invalid
    QVariant value(int column) const;     // NULL: a null QVariant; else qint64, double, QString or QByteArray

    bool isNull(const QString &name) const { return isNull(columnIndex(name)); }
    QString text(const QString &name) const { return text(columnIndex(name)); }
    qint64 integer(const QString &name) const { return integer(columnIndex(name)); }
    int int32(const QString &name) const { return int32(columnIndex(name)); }
    double real(const QString &name) const { return real(columnIndex(name)); }
    bool boolean(const QString &name) const { return boolean(columnIndex(name)); }
    QDateTime dateTime(const QString &name) const { return dateTime(columnIndex(name)); }
    QVariant value(const QString &name) const { return value(columnIndex(name)); }

private:
    friend class Database;
    Statement(sqlite3 *db, sqlite3_stmt *stmt, std::shared_ptr<const FileHold> hold,
              std::weak_ptr<StatementCache> cache = {});
    // Gives the statement back to its connection's cache, or finalizes it.
    void release();
    void check(int rc, const char *member) const;
    void checkColumn(int column, const char *member) const;
    void resetIfStepped();
    void checkFileInPlace() const;
    [[noreturn]] void fail(int rc, const char *member, const QString &detail) const;

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    std::weak_ptr<StatementCache> m_cache;
    std::shared_ptr<const FileHold> m_hold; // see Database::m_hold
    bool m_stepped = false;
    bool m_done = false;
    bool m_hasRow = false;
    mutable QHash<QString, int> m_columns; // upper-cased name -> index, filled on first use
};

// A connection. Move-only; closes in the destructor. Used by one thread only: SQLite takes
// no lock around its calls.
class Database
{
public:
    // Opens an existing database file; never creates one. A missing, unreadable or
    // non-database file raises DbError. A write-protected file opens read-only
    // (isReadOnly()); writing then fails.
    static Database openExisting(const QString &path);
    // Opens the file, creating an empty database when it does not exist.
    static Database openOrCreate(const QString &path);
    // As openExisting, but takes none of SQLite's locks of the file: for a file of this
    // connection alone on a file system that has no locks, where each lock would fail.
    static Database openWithoutLocks(const QString &path);
    // Opens an existing file for this process alone: locking_mode=EXCLUSIVE and the
    // write lock taken at once, so no other connection can read or write it until
    // this one closes. Raises when another connection holds it or it is write-protected.
    // A write that would start while the file is no longer at its path (its folder or the
    // file removed, another file put there) is refused, as the first write is by SQLite, and
    // so is one, or a commit, that finds this process's locks of the file gone
    // (platform/HeldFiles.h: a file system without locks of the open file description).
    static Database openExclusive(const QString &path);
    // A private in-memory database.
    static Database openMemory();

    Database() = default;
    Database(Database &&other) noexcept;
    Database &operator=(Database &&other) noexcept;
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;
    ~Database();

    bool isOpen() const { return m_db != nullptr; }
    void close();
    QString path() const { return m_path; }
    // The file at path (links followed, another hard link alike) is this database's file,
    // by device and inode.
    bool isFile(const QString &path) const;
    // The same of the file named name (a link followed) in the folder open at folder: a file
    // looked at where it is about to be written, whatever the folder's path leads to by now.
    bool isFile(int folder, const QString &name) const;
    // The same of a file as stat() tells it: one opened, by its descriptor.
    bool isFile(const struct stat &file) const;
    bool isReadOnly() const;
    sqlite3 *handle() const { return m_db; }

    void setBusyTimeout(int milliseconds);
    // How long a new connection waits for another one's lock (5000 ms unless changed);
    // returns the previous value. Tests shorten it.
    static int SetDefaultBusyTimeout(int milliseconds);

    // Runs SQL text without parameters, which may hold several statements (a schema,
    // a data script). A failure names the statement that failed.
    void exec(const QString &sql);

    Statement prepare(const QString &sql);

    // Prepares sql, binds args to ?1, ?2, ... and returns it ready for next().
    template <typename... A> Statement query(const QString &sql, const A &...args)
    {
        Statement s = prepare(sql);
        s.bindAll(args...);
        return s;
    }
    // Runs a statement with positional arguments; returns the number of rows changed.
    template <typename... A> int run(const QString &sql, const A &...args) { return query(sql, args...).run(); }
    // The first column of the first row, or a null QVariant when there is no row.
    template <typename... A> QVariant scalar(const QString &sql, const A &...args)
    {
        Statement s = query(sql, args...);
        return s.next() ? s.value(0) : QVariant();
    }

    qint64 lastInsertId() const;
    int changes() const;
    bool inTransaction() const;

    bool tableExists(const QString &table);
    QStringList columnNames(const QString &table); // in table order; empty when no such table

private:
    friend class Transaction;
    enum class Mode { Existing, Unlocked, Create, Exclusive, Memory };
    static Database open(const QString &path, Mode mode);
    void configure();
    [[noreturn]] void fail(int rc, const char *member, const QString &detail = QString()) const;

    sqlite3 *m_db = nullptr;
    // Statements prepared before and not in use, by their SQL: a statement run for every
    // recipe of an import is parsed once, not once a recipe.
    std::shared_ptr<StatementCache> m_cache;
    QString m_path;
    // The hold of a connection of openExclusive (none for others). Each write transaction
    // starts only while the file is still where it was opened and still held
    // (Statement::checkFileInPlace), and commits only while held: such a connection keeps
    // its journal open between transactions, where SQLite checks the path only as it opens
    // the journal, and never looks at the file again before it writes from its cache.
    std::shared_ptr<FileHold> m_hold;
    int m_transactionDepth = 0;
};

// Scope guard of a transaction: commit() makes the changes permanent; leaving the scope
// without commit (an exception, an early return) rolls them back. Transactions nest:
// an inner one is a savepoint of the outer, and rolling it back undoes only its part.
// Inner transactions must end before outer ones.
class Transaction
{
public:
    explicit Transaction(Database &db);
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    ~Transaction();

    void commit();
    void rollback();
    bool isActive() const { return m_active; }

private:
    void end(bool commit);

    Database &m_db;
    int m_level = 0;
    QString m_savepoint; // empty for the outermost transaction
    bool m_active = false;
};
