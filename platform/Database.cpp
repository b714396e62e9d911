#include "platform/Database.h"

#include "platform/HeldFiles.h"
#include "platform/RemovedFolders.h"
#include "platform/SqliteFileLayer.h"
#include "platform/SystemErrorText.h"
#include "platform/TemporaryFiles.h"
#include "platform/WritesPastSizeLimit.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include <sys/stat.h>

namespace {

int g_busyTimeoutMs = 5000;

// A failure on a file whose folder was removed meanwhile, said so: SQLite's own words for
// it ("disk I/O error" and the like) tell the brewer nothing.
std::optional<QString> folderGoneMessage(int rc, const QString &file)
{
    const int primary = rc & 0xFF;
    if (primary != SQLITE_IOERR && primary != SQLITE_CANTOPEN && primary != SQLITE_READONLY)
        return std::nullopt;
    const std::optional<QString> gone = GoneFolderOf(file);
    return gone ? std::optional<QString>(FolderGoneText(*gone)) : std::nullopt;
}

// SQLite's refusal to write a file whose name no longer leads to it (removed, renamed or
// replaced by another file), said so: its own words are "attempt to write a readonly
// database".
std::optional<QString> movedFileMessage(int rc, const QString &file)
{
    if (rc != SQLITE_READONLY_DBMOVED)
        return std::nullopt;
    return QFileInfo::exists(file)
               ? QStringLiteral("The file \"%1\" was replaced by another file.").arg(PrintableText(file))
               : QStringLiteral("The file \"%1\" no longer exists.").arg(PrintableText(file));
}

// A write refused where this process's hold of a file opened for it alone is lost (a file
// system without locks of the open file description, HeldFiles.h): another program may
// have changed the file since, and a write from the cache would damage what it did.
QString holdLostText(const QString &file)
{
    return QStringLiteral("The file \"%1\" is no longer locked for Maltwright alone: another program may have "
                          "changed it since, so nothing was written to it. Close Maltwright and start it again.")
        .arg(PrintableText(file));
}

// A file SQLite could not open for want of a descriptor, said so: its own words ("unable to
// open database file") would send the brewer looking for a fault of the file.
std::optional<QString> tooManyFilesMessage(sqlite3 *db, int rc)
{
    const int primary = rc & 0xFF;
    if (db == nullptr || (primary != SQLITE_CANTOPEN && primary != SQLITE_IOERR))
        return std::nullopt;
    const int error = sqlite3_system_errno(db);
    return error == EMFILE || error == ENFILE ? std::optional<QString>(SystemErrorText(error)) : std::nullopt;
}

QString sqliteMessage(sqlite3 *db, int rc)
{
    // Taken with every failure, so that a note never outlives the failure it came with.
    const QString fullFolder = TakeFullTemporaryFolder();
    const bool pastSizeLimit = TakeWritePastSizeLimit();
    if ((rc & 0xFF) == SQLITE_FULL)
        return fullFolder.isEmpty()
                   ? QStringLiteral("The disk is full.")
                   : QStringLiteral("The temporary folder \"%1\" is full.").arg(PrintableText(fullFolder));
    if (const char *file = db ? sqlite3_db_filename(db, "main") : nullptr; file && *file)
        for (const auto said : {folderGoneMessage, movedFileMessage})
            if (const std::optional<QString> words = said(rc, QString::fromUtf8(file)))
                return *words;
    // SQLite's "disk I/O error" would send the brewer looking for a fault of the disk.
    if (pastSizeLimit && (rc & 0xFF) == SQLITE_IOERR)
        return SystemErrorText(EFBIG);
    if (const std::optional<QString> tooMany = tooManyFilesMessage(db, rc))
        return *tooMany;
    if (db && sqlite3_errcode(db) == rc)
        return QString::fromUtf8(sqlite3_errmsg(db));
    return QString::fromUtf8(sqlite3_errstr(rc));
}

QString source(const char *cls, const char *member)
{
    return QString::fromLatin1(cls) + '.' + QString::fromLatin1(member);
}

// Raises where the hold of the connection's file is lost.
void requireHold(sqlite3 *db, const FileHold &hold, const char *cls, const char *member)
{
    if (hold.StillHeld())
        return;
    const char *file = sqlite3_db_filename(db, "main");
    throw DbError(SQLITE_IOERR_LOCK, source(cls, member), holdLostText(QString::fromUtf8(file ? file : "")));
}

// A shortened statement text for error messages.
QString excerpt(const QString &sql)
{
    QString s = sql.simplified();
    return s.size() > 160 ? s.left(157) + "..." : s;
}

bool isAscii(const char *p, int n)
{
    for (int i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    return true;
}

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// NOCASE_U: QString's case-insensitive comparison on the UTF-8 texts. Plain ASCII on
// both sides (nearly every name) is compared in place, with the same result.
int compareNoCaseUnicode(void *, int n1, const void *p1, int n2, const void *p2)
{
    const char *a = static_cast<const char *>(p1);
    const char *b = static_cast<const char *>(p2);
    if (isAscii(a, n1) && isAscii(b, n2)) {
        const int n = std::min(n1, n2);
        for (int i = 0; i < n; ++i) {
            const char ca = asciiLower(a[i]);
            const char cb = asciiLower(b[i]);
            if (ca != cb)
                return ca < cb ? -1 : 1;
        }
        return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
    }
    const int r = QString::compare(QString::fromUtf8(a, n1), QString::fromUtf8(b, n2), Qt::CaseInsensitive);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// A one-argument text function: NULL stays NULL, any other value goes through `map` as text.
template <QString (*map)(const QString &)> void textFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int n = sqlite3_value_bytes(argv[0]);
    const QByteArray result = map(QString::fromUtf8(p, n)).toUtf8();
    sqlite3_result_text(ctx, result.constData(), int(result.size()), SQLITE_TRANSIENT);
}

QString upperCase(const QString &text)
{
    return text.toUpper();
}

} // namespace

QString NameKey(const QString &name)
{
    const QString key = name.trimmed().toCaseFolded();
    return key.isNull() ? QStringLiteral("") : key; // a key, never SQL NULL
}

QString Placeholders(int count)
{
    // Made once per count: a transfer asks for the same few for every recipe it writes.
    static thread_local QHash<int, QString> made;
    const auto it = made.constFind(count);
    if (it != made.cend())
        return *it;
    QString marks;
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            marks += QStringLiteral(", ");
        marks += QLatin1Char('?') + QString::number(i);
    }
    made.insert(count, marks);
    return marks;
}

QString DbTimeStamp(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

namespace {

// The stored form "yyyy-MM-dd HH:mm:ss", read digit by digit: every stored stamp has it,
// and a transfer reads several per recipe. False for any other text.
bool ReadStoredForm(QStringView t, QDate &date, QTime &time)
{
    if (t.size() != 19 || t[4] != u'-' || t[7] != u'-' || t[10] != u' ' || t[13] != u':' || t[16] != u':')
        return false;
    bool digits = true;
    const auto number = [&](int from, int length) {
        int n = 0;
        for (int i = from; i < from + length; ++i) {
            const char16_t c = t[i].unicode();
            digits = digits && c >= u'0' && c <= u'9';
            n = n * 10 + (c - u'0');
        }
        return n;
    };
    date = QDate(number(0, 4), number(5, 2), number(8, 2));
    time = QTime(number(11, 2), number(14, 2), number(17, 2));
    return digits && date.isValid() && time.isValid();
}

// The local clock's offset from universal time at the moment secs (since the epoch).
int LocalOffsetAt(qint64 secs)
{
    return QDateTime::fromSecsSinceEpoch(secs).offsetFromUtc();
}

// A reading the local clock never showed: the hour a change to summer time skips (or one
// a change of the zone's rules left out). Stamps carry no zone, so a file written where
// the clock did show it holds such a time. It is taken at the offset the zone had before
// the change: its text stays as stored, and it is the moment the clock just after the
// change shows as that much later. None for a reading the clock showed.
// Qt's own reading of such a time is not asked: Qt 6.7 changed it from refusing the time
// to moving it past the change, which would write it back an hour later.
std::optional<QDateTime> SkippedReading(QDate date, QTime time)
{
    // Taken as universal time, the reading lies after the moment a day before it and before
    // the one a day after, whatever the zone: the clock showed it if one of the offsets
    // the zone has at those two moments leads from it to a moment with that very offset.
    const qint64 wall = QDateTime(date, time, QTimeZone::utc()).toSecsSinceEpoch();
    const int before = LocalOffsetAt(wall - 86400);
    for (const int offset : {before, LocalOffsetAt(wall + 86400)})
        if (LocalOffsetAt(wall - offset) == offset)
            return std::nullopt;
    return QDateTime(date, time, QTimeZone(before));
}

} // namespace

QDateTime ParseDbTimeStamp(const QString &text)
{
    const QString t = text.trimmed();
    QDate date;
    QTime time;
    if (ReadStoredForm(t, date, time)) {
        // Within a day of a change of the clock (an hour skipped or repeated) the reading
        // below decides which time is meant.
        const QDateTime when(date, time);
        const auto offsetOn = [&](int days) { return QDateTime(date.addDays(days), time).offsetFromUtc(); };
        if (when.isValid() && when.time() == time && offsetOn(-1) == when.offsetFromUtc()
            && offsetOn(1) == when.offsetFromUtc())
            return when;
    }
    for (const char *format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        // Read without a zone first, which shows whether the local clock skipped the time;
        // otherwise Qt's parser decides, as it does which of a repeated hour is meant.
        const QDateTime wall =
            QDateTime::fromString(t + QStringLiteral(" UTC"), QString::fromLatin1(format) + QStringLiteral(" t"));
        if (wall.isValid())
            if (const std::optional<QDateTime> skipped = SkippedReading(wall.date(), wall.time()))
                return *skipped;
        const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    return QDateTime();
}

// ---------------------------------------------------------------- Statement

// Idle prepared statements of one connection, by their SQL text.
struct StatementCache {
    static constexpr int Limit = 200; // distinct statements kept; more are finalized
    QHash<QByteArray, std::vector<sqlite3_stmt *>> idle;
    int count = 0;

    ~StatementCache() { Clear(); }
    sqlite3_stmt *Take(const QByteArray &sql)
    {
        const auto it = idle.find(sql);
        if (it == idle.end() || it->empty())
            return nullptr;
        sqlite3_stmt *stmt = it->back();
        it->pop_back();
        --count;
        return stmt;
    }
    void Give(sqlite3_stmt *stmt)
    {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (count >= Limit) {
            sqlite3_finalize(stmt);
            return;
        }
        idle[QByteArray(sqlite3_sql(stmt))].push_back(stmt);
        ++count;
    }
    void Clear()
    {
        for (const std::vector<sqlite3_stmt *> &stmts : std::as_const(idle))
            for (sqlite3_stmt *stmt : stmts)
                sqlite3_finalize(stmt);
        idle.clear();
        count = 0;
    }
};

Statement::Statement(sqlite3 *db, sqlite3_stmt *stmt, std::shared_ptr<const FileHold> hold,
                     std::weak_ptr<StatementCache> cache)
    : m_db(db), m_stmt(stmt), m_cache(std::move(cache)), m_hold(std::move(hold))
{}

void Statement::release()
{
    if (!m_stmt)
        return;
    if (const std::shared_ptr<StatementCache> cache = m_cache.lock())
        cache->Give(m_stmt);
    else
        sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
}

Statement::Statement(Statement &&other) noexcept
{
    *this = std::move(other);
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        release();
        m_db = std::exchange(other.m_db, nullptr);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_cache = std::move(other.m_cache);
        m_hold = std::move(other.m_hold);
        m_stepped = std::exchange(other.m_stepped, false);
        m_done = std::exchange(other.m_done, false);
        m_hasRow = std::exchange(other.m_hasRow, false);
        m_columns = std::move(other.m_columns);
    }
    return *this;
}

Statement::~Statement()
{
    release();
}

QString Statement::sql() const
{
    return m_stmt ? QString::fromUtf8(sqlite3_sql(m_stmt)) : QString();
}

void Statement::fail(int rc, const char *member, const QString &detail) const
{
    throw DbError(rc, source("Statement", member), detail.isEmpty() ? sqliteMessage(m_db, rc) : detail,
                  m_stmt ? excerpt(sql()) : QString());
}

void Statement::check(int rc, const char *member) const
{
    if (!m_stmt)
        throw DbError(SQLITE_MISUSE, source("Statement", member), QStringLiteral("statement not prepared"));
    if (rc != SQLITE_OK)
        fail(rc, member, QString());
}

void Statement::resetIfStepped()
{
    if (m_stmt && m_stepped) {
        sqlite3_reset(m_stmt); // its result repeats the last step's error, already raised
        m_stepped = m_done = m_hasRow = false;
    }
}

Statement &Statement::bind(int index, const QString &value)
{
    if (value.isNull())
        return bindNull(index);
    resetIfStepped();
    const QByteArray utf8 = value.toUtf8();
    check(m_stmt ? sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT)
                 : SQLITE_MISUSE,
          "bind");
    return *this;
}

Statement &Statement::bind(int index, const QDateTime &value)
{
    return value.isValid() ? bind(index, DbTimeStamp(value)) : bindNull(index);
}

Statement &Statement::bind(int index, const QVariant &value)
{
    if (value.isNull())
        return bindNull(index);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return bindInt64(index, value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return bindInt64(index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return bindDouble(index, value.toDouble());
    case QMetaType::QDateTime:
        return bind(index, value.toDateTime());
    case QMetaType::QDate:
        return bind(index, value.toDate().toString(Qt::ISODate));
    case QMetaType::QByteArray: {
        resetIfStepped();
        const QByteArray bytes = value.toByteArray();
        check(m_stmt ? sqlite3_bind_blob(m_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT)
                     : SQLITE_MISUSE,
              "bind");
        return *this;
    }
    default:
        return bind(index, value.toString());
    }
}

Statement &Statement::bindNull(int index)
{
    resetIfStepped();
    check(m_stmt ? sqlite3_bind_null(m_stmt, index) : SQLITE_MISUSE, "bindNull");
    return *this;
}

Statement &Statement::bindInt64(int index, qint64 value)
{
    resetIfStepped();
    check(m_stmt ? sqlite3_bind_int64(m_stmt, index, value) : SQLITE_MISUSE, "bind");
    return *this;
}

Statement &Statement::bindDouble(int index, double value)
{
    resetIfStepped();
    check(m_stmt ? sqlite3_bind_double(m_stmt, index, value) : SQLITE_MISUSE, "bind");
    return *this;
}

int Statement::parameterCount() const
{
    return m_stmt ? sqlite3_bind_parameter_count(m_stmt) : 0;
}

int Statement::parameterIndex(const QString &name) const
{
    if (m_stmt) {
        const QChar first = name.isEmpty() ? QChar() : name.front();
        if (first == ':' || first == '@' || first == '$' || first == '?') {
            if (int i = sqlite3_bind_parameter_index(m_stmt, name.toUtf8().constData()))
                return i;
        } else {
            for (const char *prefix : {":", "@", "$"})
                if (int i = sqlite3_bind_parameter_index(m_stmt, (prefix + name).toUtf8().constData()))
                    return i;
        }
    }
    fail(SQLITE_RANGE, "parameterIndex", QStringLiteral("no parameter named ") + name);
}

void Statement::clearBindings()
{
    resetIfStepped();
    if (m_stmt)
        sqlite3_clear_bindings(m_stmt);
}

void Statement::reset()
{
    if (m_stmt)
        sqlite3_reset(m_stmt);
    m_stepped = m_done = m_hasRow = false;
}

bool Statement::next()
{
    if (!m_stmt)
        throw DbError(SQLITE_MISUSE, source("Statement", "next"), QStringLiteral("statement not prepared"));
    if (m_done)
        return false;
    if (!m_stepped && m_hold && !sqlite3_stmt_readonly(m_stmt) && sqlite3_txn_state(m_db, "main") != SQLITE_TXN_WRITE)
        checkFileInPlace();
    m_stepped = true;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        m_hasRow = true;
        return true;
    }
    m_hasRow = false;
    m_done = true;
    if (rc != SQLITE_DONE) {
        const int code = sqlite3_extended_errcode(m_db);
        fail(code != SQLITE_OK ? code : rc, "next", QString());
    }
    return false;
}

// SQLite checks that its file is still where it opened it only as it opens a journal, and a
// connection that keeps its locks keeps its journal open after its first write: without
// this check every later write would go into a file that no name leads to any more (its
// folder removed, the file removed or replaced), to be lost when the program ends. Nor does
// such a connection look at the file before it writes from its cache: where its locks are
// gone, another program may have changed the file meanwhile.
void Statement::checkFileInPlace() const
{
    int moved = 0;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved)
        fail(SQLITE_READONLY_DBMOVED, "next", QString());
    requireHold(m_db, *m_hold, "Statement", "next");
}

int Statement::run()
{
    while (next()) {
    }
    return sqlite3_changes(m_db);
}

int Statement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString Statement::columnName(int column) const
{
    checkColumn(column, "columnName");
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

bool Statement::hasColumn(const QString &name) const
{
    if (!m_stmt)
        return false;
    if (m_columns.isEmpty()) {
        const int n = sqlite3_column_count(m_stmt);
        for (int i = n - 1; i >= 0; --i) // the first of equal names wins
            m_columns.insert(QString::fromUtf8(sqlite3_column_name(m_stmt, i)).toUpper(), i);
    }
    return m_columns.contains(name.toUpper());
}

int Statement::columnIndex(const QString &name) const
{
    if (!hasColumn(name))
        fail(SQLITE_RANGE, "columnIndex", QStringLiteral("no column named ") + name);
    return m_columns.value(name.toUpper());
}

void Statement::checkColumn(int column, const char *member) const
{
    if (!m_stmt)
        throw DbError(SQLITE_MISUSE, source("Statement", member), QStringLiteral("statement not prepared"));
    if (column < 0 || column >= sqlite3_column_count(m_stmt))
        fail(SQLITE_RANGE, member, QStringLiteral("no column %1").arg(column));
    if (!m_hasRow && qstrcmp(member, "columnName") != 0)
        fail(SQLITE_MISUSE, member, QStringLiteral("no current row"));
}

bool Statement::isNull(int column) const
{
    checkColumn(column, "isNull");
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

bool Statement::isInteger(int column) const
{
    checkColumn(column, "isInteger");
    return sqlite3_column_type(m_stmt, column) == SQLITE_INTEGER;
}

QString Statement::text(int column) const
{
    checkColumn(column, "text");
    if (sqlite3_column_type(m_stmt, column) == SQLITE_NULL)
        return QString();
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, column));
}

std::optional<std::string_view> Statement::utf8(int column) const
{
    checkColumn(column, "utf8");
    if (sqlite3_column_type(m_stmt, column) != SQLITE_TEXT)
        return std::nullopt;
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return std::string_view(p, size_t(sqlite3_column_bytes(m_stmt, column)));
}

qint64 Statement::integer(int column) const
{
    checkColumn(column, "integer");
    return sqlite3_column_int64(m_stmt, column);
}

int Statement::int32(int column) const
{
    checkColumn(column, "int32");
    return sqlite3_column_int(m_stmt, column);
}

double Statement::real(int column) const
{
    checkColumn(column, "real");
    return sqlite3_column_double(m_stmt, column);
}

bool Statement::boolean(int column) const
{
    checkColumn(column, "boolean");
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER:
        return sqlite3_column_int64(m_stmt, column) != 0;
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, column) != 0.0;
    default: {
        const QString t = text(column).trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        return t.toDouble() != 0.0;
    }
    }
}

QDateTime Statement::dateTime(int column) const
{
    checkColumn(column, "dateTime");
    return isNull(column) ? QDateTime() : ParseDbTimeStamp(text(column));
}

QVariant Statement::value(int column) const
{
    checkColumn(column, "value");
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_BLOB: {
        const auto *p = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
        return QVariant(QByteArray(p, sqlite3_column_bytes(m_stmt, column)));
    }
    default:
        return QVariant(text(column));
    }
}

// ---------------------------------------------------------------- Database

Database Database::openExisting(const QString &path)
{
    return open(path, Mode::Existing);
}
Database Database::openWithoutLocks(const QString &path)
{
    return open(path, Mode::Unlocked);
}
Database Database::openOrCreate(const QString &path)
{
    return open(path, Mode::Create);
}
Database Database::openExclusive(const QString &path)
{
    return open(path, Mode::Exclusive);
}
Database Database::openMemory()
{
    return open(QStringLiteral(":memory:"), Mode::Memory);
}

Database Database::open(const QString &path, Mode mode)
{
    const char *member = mode == Mode::Exclusive  ? "openExclusive"
                         : mode == Mode::Create   ? "openOrCreate"
                         : mode == Mode::Unlocked ? "openWithoutLocks"
                                                  : "openExisting";
    if (path.isEmpty())
        throw DbError(SQLITE_CANTOPEN, source("Database", member), QStringLiteral("no database file named"));

    // A connection is used by one thread only (the program has no other): no mutex taken
    // around every call, of which a list of every recipe makes millions.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (mode == Mode::Create || mode == Mode::Memory)
        flags |= SQLITE_OPEN_CREATE;
    if (mode == Mode::Memory)
        flags |= SQLITE_OPEN_MEMORY;

    // Held from before SQLite's first lock of it, so that every lock of it is of the hold's
    // kind; let go after the connection (declared before it).
    std::shared_ptr<FileHold> hold;
    Database db;
    db.m_path = mode == Mode::Memory ? QString() : QFileInfo(path).absoluteFilePath();
    // SQLite takes an empty file for a new database and writes a header into it: opening
    // an existing database must neither accept nor change it.
    if (mode != Mode::Create && mode != Mode::Memory && QFileInfo(db.m_path).isFile()
        && QFileInfo(db.m_path).size() == 0)
        throw DbError(SQLITE_NOTADB, source("Database", member),
                      QStringLiteral("the file is empty, not a database: ") + path);
    // A name given to SQLite directly could be read as a URI or ":memory:"; an absolute
    // path is always a plain file. Without locks it goes as a URI, every byte but the
    // unreserved ones and "/" escaped, which SQLite reads back as the same path.
    QByteArray file = mode == Mode::Memory ? QByteArrayLiteral(":memory:") : db.m_path.toUtf8();
    if (mode == Mode::Unlocked) {
        file = "file:" + file.toPercentEncoding("/") + "?nolock=1";
        flags |= SQLITE_OPEN_URI;
    }
    if (const int rc = ConfigureSqliteFileLayer(); rc != SQLITE_OK)
        throw DbError(rc, source("Database", member),
                      QStringLiteral("SQLite cannot be set up: ") + QString::fromUtf8(sqlite3_errstr(rc)));
    if (mode == Mode::Exclusive)
        hold = FileHold::Take(db.m_path);
    const int rc = sqlite3_open_v2(file.constData(), &db.m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        QString message = sqliteMessage(db.m_db, rc);
        if (const std::optional<QString> gone = folderGoneMessage(rc, db.m_path))
            message = *gone;
        else if (mode != Mode::Memory && !tooManyFilesMessage(db.m_db, rc))
            message += QStringLiteral(": ") + path;
        sqlite3_close_v2(db.m_db);
        db.m_db = nullptr;
        throw DbError(rc, source("Database", member), message);
    }
    sqlite3_extended_result_codes(db.m_db, 1);
    db.configure(); // reads the file header: a file that is no database fails here

    if (mode == Mode::Exclusive) {
        if (db.isReadOnly())
            db.fail(SQLITE_READONLY, member, QStringLiteral("the database file is write-protected: ") + path);
        // Keep every lock once taken, and take the write lock now: from here on no
        // other process can read or write the file until this connection closes.
        db.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
        db.exec(QStringLiteral("BEGIN EXCLUSIVE; COMMIT;"));
        // Another file put at the path since it was looked at is not held.
        if (!hold)
            db.fail(SQLITE_IOERR_LOCK, member, holdLostText(db.m_path));
        requireHold(db.m_db, *hold, "Database", member);
        db.m_hold = std::move(hold);
    }
    return db;
}

void Database::configure()
{
    sqlite3_busy_timeout(m_db, g_busyTimeoutMs);
    int rc = sqlite3_create_collation_v2(m_db, "NOCASE_U", SQLITE_UTF8, nullptr, compareNoCaseUnicode, nullptr);
    if (rc != SQLITE_OK)
        fail(rc, "open");
    rc = sqlite3_create_function_v2(m_db, "UCASE", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                    textFunction<upperCase>, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc, "open");
    // Innocuous: the schema's triggers call it, also where the schema is not trusted.
    rc = sqlite3_create_function_v2(m_db, "NAMEKEY", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                    textFunction<NameKey>, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc, "open");
    for (const int option : {SQLITE_DBCONFIG_DQS_DML, SQLITE_DBCONFIG_DQS_DDL}) {
        rc = sqlite3_db_config(m_db, option, 0, nullptr);
        if (rc != SQLITE_OK)
            fail(rc, "open");
    }
    exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    exec(QStringLiteral("PRAGMA synchronous=FULL"));
    exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

Database::Database(Database &&other) noexcept
{
    *this = std::move(other);
}

Database &Database::operator=(Database &&other) noexcept
{
    if (this != &other) {
        close();
        m_db = std::exchange(other.m_db, nullptr);
        m_cache = std::move(other.m_cache);
        m_path = std::move(other.m_path);
        m_hold = std::move(other.m_hold);
        m_transactionDepth = std::exchange(other.m_transactionDepth, 0);
    }
    return *this;
}

Database::~Database()
{
    close();
}

void Database::close()
{
    if (m_db) {
        m_cache.reset(); // statements still in use are finalized when they go
        // close_v2 waits for statements still alive and closes when the last goes.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_hold.reset();
    m_transactionDepth = 0;
}

void Database::fail(int rc, const char *member, const QString &detail) const
{
    QString message = sqliteMessage(m_db, rc);
    if (!detail.isEmpty())
        message = detail;
    throw DbError(rc, source("Database", member), message);
}

bool Database::isFile(const QString &path) const
{
    struct stat file {
    };
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &file) == 0 && isFile(file);
}

bool Database::isFile(int folder, const QString &name) const
{
    struct stat file {
    };
    return !name.isEmpty() && ::fstatat(folder, QFile::encodeName(name).constData(), &file, 0) == 0 && isFile(file);
}

// The file held, where it is; else the one at the database's path now.
bool Database::isFile(const struct stat &file) const
{
    if (m_hold)
        return m_hold->IsFile(file);
    struct stat own {
    };
    return !m_path.isEmpty() && ::stat(QFile::encodeName(m_path).constData(), &own) == 0
           && own.st_dev == file.st_dev && own.st_ino == file.st_ino;
}

bool Database::isReadOnly() const
{
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

int Database::SetDefaultBusyTimeout(int milliseconds)
{
    return std::exchange(g_busyTimeoutMs, milliseconds);
}

void Database::setBusyTimeout(int milliseconds)
{
    if (m_db)
        sqlite3_busy_timeout(m_db, milliseconds);
}

void Database::exec(const QString &sql)
{
    if (!m_db)
        throw DbError(SQLITE_MISUSE, source("Database", "exec"), QStringLiteral("database not open"));
    const QByteArray text = sql.toUtf8();
    const char *tail = text.constData();
    const char *end = tail + text.size();
    while (tail < end) {
        sqlite3_stmt *stmt = nullptr;
        const char *start = tail;
        int rc = sqlite3_prepare_v2(m_db, tail, int(end - tail), &stmt, &tail);
        if (rc != SQLITE_OK) {
            throw DbError(sqlite3_extended_errcode(m_db), source("Database", "exec"), sqliteMessage(m_db, rc),
                          excerpt(QString::fromUtf8(start, int(std::min<qptrdiff>(end - start, 400)))));
        }
        if (!stmt) // only blanks or comments were left
            continue;
        Statement s(m_db, stmt, m_hold);
        s.run();
    }
}

Statement Database::prepare(const QString &sql)
{
    if (!m_db)
        throw DbError(SQLITE_MISUSE, source("Database", "prepare"), QStringLiteral("database not open"));
    const QByteArray text = sql.toUtf8();
    if (!m_cache)
        m_cache = std::make_shared<StatementCache>();
    if (sqlite3_stmt *cached = m_cache->Take(text))
        return Statement(m_db, cached, m_hold, m_cache);
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, &tail);
    if (rc != SQLITE_OK)
        throw DbError(sqlite3_extended_errcode(m_db), source("Database", "prepare"), sqliteMessage(m_db, rc),
                      excerpt(sql));
    if (!stmt)
        throw DbError(SQLITE_MISUSE, source("Database", "prepare"), QStringLiteral("no statement"), excerpt(sql));
    Statement s(m_db, stmt, m_hold, m_cache);
    // One statement per prepare: a second one would silently be ignored.
    const char *end = text.constData() + text.size();
    if (tail && tail < end) {
        sqlite3_stmt *extra = nullptr;
        sqlite3_prepare_v2(m_db, tail, int(end - tail), &extra, nullptr);
        if (extra) {
            sqlite3_finalize(extra);
            throw DbError(SQLITE_MISUSE, source("Database", "prepare"), QStringLiteral("more than one statement"),
                          excerpt(sql));
        }
    }
    return s;
}

qint64 Database::lastInsertId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int Database::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

bool Database::inTransaction() const
{
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

bool Database::tableExists(const QString &table)
{
    return scalar(
               QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"),
               table)
               .toLongLong()
           > 0;
}

QStringList Database::columnNames(const QString &table)
{
    QStringList names;
    Statement s = query(QStringLiteral("SELECT name FROM pragma_table_info(?1)"), table);
    while (s.next())
        names << s.text(0);
    return names;
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Database &db) : m_db(db)
{
    if (!db.isOpen())
        throw DbError(SQLITE_MISUSE, QStringLiteral("Transaction.begin"), QStringLiteral("database not open"));
    if (db.m_transactionDepth == 0) {
        // IMMEDIATE takes the write lock now, so a busy database fails here and not
        // half-way through the work.
        db.exec(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        // Named by its depth, so the statements are the same ones every time (prepared once).
        m_savepoint = QStringLiteral("mw_sp_%1").arg(db.m_transactionDepth + 1);
        db.prepare(QStringLiteral("SAVEPOINT ") + m_savepoint).run();
    }
    m_level = ++db.m_transactionDepth;
    m_active = true;
}

Transaction::~Transaction()
{
    if (m_active) {
        try {
            end(false);
        } catch (...) {
            // SQLite may already have rolled back on its own (a full disk); nothing
            // more can be done in a destructor.
            m_active = false;
        }
    }
}

void Transaction::commit()
{
    end(true);
}
void Transaction::rollback()
{
    end(false);
}

void Transaction::end(bool commit)
{
    if (!m_active)
        throw DbError(SQLITE_MISUSE, QStringLiteral("Transaction.end"), QStringLiteral("transaction already ended"));
    if (m_db.m_transactionDepth != m_level)
        throw DbError(SQLITE_MISUSE, QStringLiteral("Transaction.end"),
                      QStringLiteral("an inner transaction is still open"));
    // Whatever happens below, this transaction is over.
    m_active = false;
    --m_db.m_transactionDepth;
    if (m_savepoint.isEmpty()) {
        if (commit) {
            try {
                if (m_db.m_hold)
                    requireHold(m_db.m_db, *m_db.m_hold, "Transaction", "commit");
                m_db.exec(QStringLiteral("COMMIT"));
            } catch (...) {
                if (m_db.inTransaction())
                    sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
        } else if (m_db.inTransaction()) {
            m_db.exec(QStringLiteral("ROLLBACK"));
        }
    } else if (commit) {
        m_db.prepare(QStringLiteral("RELEASE ") + m_savepoint).run();
    } else {
        m_db.prepare(QStringLiteral("ROLLBACK TO ") + m_savepoint).run();
        m_db.prepare(QStringLiteral("RELEASE ") + m_savepoint).run();
    }
}
