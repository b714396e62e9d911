#include "library/ExchangeFile.h"

#include "core/FileToWrite.h"
#include "library/SqliteReading.h"
#include "platform/FileDescriptor.h"
#include "platform/Schema.h"
#include "platform/SqliteFileLayer.h"
#include "platform/SystemErrorText.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Tables SQLite keeps for itself: AUTOINCREMENT's counters and the statistics a shell
// user's ANALYZE leaves behind. Neither runs anything.
const QSet<QString> &InternalTables()
{
    static const QSet<QString> names = {QStringLiteral("sqlite_sequence"), QStringLiteral("sqlite_stat1"),
                                        QStringLiteral("sqlite_stat4")};
    return names;
}

// One column as a table declares it: name, declared type, NOT NULL, place in the primary
// key, hidden (generated) or not; and apart from these its collation. The table name is
// bound, never pasted.
struct DeclaredColumn {
    QString Shape;
    QString Name;
    QString Collation;
};

// The collation of a column: SQLite's default BINARY when it declares none. NOCASE_U
// stands in files of earlier versions where NOCASE stands today.
QString ColumnCollation(Database &db, const QString &table, const QString &column)
{
    const char *collation = nullptr;
    const int rc =
        sqlite3_table_column_metadata(db.handle(), "main", table.toUtf8().constData(), column.toUtf8().constData(),
                                      nullptr, &collation, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK || collation == nullptr)
        throw DbError(rc, QStringLiteral("ExchangeFile.open"), QStringLiteral("cannot read the table's columns"));
    const QString name = QString::fromUtf8(collation).toUpper();
    return name == QLatin1String("NOCASE_U") ? QStringLiteral("NOCASE") : name;
}

std::vector<DeclaredColumn> DeclaredColumns(Database &db, const QString &table)
{
    std::vector<DeclaredColumn> columns;
    Statement s = db.query(
        QStringLiteral("SELECT name, upper(type), \"notnull\", pk, hidden FROM pragma_table_xinfo(?1)"), table);
    while (s.next())
        columns.push_back({QStringLiteral("%1 %2 %3 %4 %5")
                               .arg(s.text(0), s.text(1))
                               .arg(s.integer(2))
                               .arg(s.integer(3))
                               .arg(s.integer(4)),
                           s.text(0), QString()});
    for (DeclaredColumn &c : columns)
        c.Collation = ColumnCollation(db, table, c.Name);
    return columns;
}

bool SameShape(const std::vector<DeclaredColumn> &a, const std::vector<DeclaredColumn> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const DeclaredColumn &x, const DeclaredColumn &y) { return x.Shape == y.Shape; });
}

// The columns every exchange file must have, taken from the schema that makes new ones.
const QHash<QString, std::vector<DeclaredColumn>> &ExpectedColumns()
{
    static const QHash<QString, std::vector<DeclaredColumn>> expected = [] {
        Database db = Database::openMemory();
        ApplyExchangeSchema(db);
        QHash<QString, std::vector<DeclaredColumn>> columns;
        for (const QString &table : ExchangeSchemaTables())
            columns.insert(table, DeclaredColumns(db, table));
        return columns;
    }();
    return expected;
}

// The collations every connection knows: SQLite's own and the one of earlier versions.
bool KnownCollation(const QString &name)
{
    static const QSet<QString> known = {QStringLiteral("BINARY"), QStringLiteral("NOCASE"), QStringLiteral("RTRIM"),
                                        QStringLiteral("NOCASE_U")};
    return known.contains(name.toUpper());
}

// A name or value of the file, as a reason quotes it.
QString Quoted(const QString &value)
{
    return QLatin1Char('"') + ShortPiece(value) + QLatin1Char('"');
}

// What SQLite found wrong, as a reason for the user.
QString ReasonOf(const DbError &e)
{
    switch (e.primaryCode()) {
    case SQLITE_NOTADB:
        return QStringLiteral("It is not a database.");
    case SQLITE_CORRUPT:
        return QStringLiteral("The file is damaged.");
    default:
        return ShortPiece(e.description(), 200);
    }
}

[[noreturn]] void RefuseFile(const QString &path, const QString &reason)
{
    throw ExchangeFileError(path, reason);
}

// Its bytes could not be read, or not held.
[[noreturn]] void RefuseUnread(const QString &path, const QString &reason)
{
    throw ExchangeFileError(path, reason, true);
}

[[noreturn]] void RefuseUnread(const QString &path, const QFile &file)
{
    RefuseUnread(path, QStringLiteral("The file cannot be read: %1").arg(file.errorString()));
}

[[noreturn]] void RefuseUnread(const QString &path, int error)
{
    RefuseUnread(path, QStringLiteral("The file cannot be read: %1").arg(SystemErrorText(error)));
}

QString NoMemoryText()
{
    return QStringLiteral("There is not enough memory to read it.");
}

void SwitchOffUntrustedFeatures(sqlite3 *handle)
{
    const int settings[][2] = {
        {SQLITE_DBCONFIG_DEFENSIVE, 1},
        {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
        {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
        {SQLITE_DBCONFIG_ENABLE_VIEW, 0},
        {SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0},
    };
    for (const auto &setting : settings)
        if (sqlite3_db_config(handle, setting[0], setting[1], nullptr) != SQLITE_OK)
            throw DbError(SQLITE_INTERNAL, QStringLiteral("ExchangeFile.open"),
                          QStringLiteral("cannot restrict the connection"));
}

// The import finds a recipe by its name as it reads it, as text: two recipes whose names
// read alike could not both be chosen. Names are compared as read, not as stored: a name
// stored as bytes and the same name as text, or two byte strings that are no text and
// read as the same characters, are one name.
void RefuseNamesReadAlike(Database &db, const QString &path)
{
    QSet<QString> names;
    Statement s = db.query(QStringLiteral("SELECT NAME FROM RECIPES WHERE NAME IS NOT NULL"));
    while (s.next()) {
        const QString name = s.text(0);
        if (names.contains(name))
            RefuseFile(path, QStringLiteral("It holds more than one recipe named %1.").arg(Quoted(name)));
        names.insert(name);
    }
}

void CheckSchema(Database &db, const QString &path)
{
    const QHash<QString, std::vector<DeclaredColumn>> &expected = ExpectedColumns();
    QSet<QString> found;
    QStringList indexes;
    Statement s = db.query(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master"));
    while (s.next()) {
        const QString type = s.text(0);
        const QString name = s.text(1);
        if (type == QLatin1String("table")) {
            if (expected.contains(name)) {
                if (s.text(3).simplified().startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive))
                    RefuseFile(path, QStringLiteral("The table %1 is a virtual table.").arg(name));
                found.insert(name);
            } else if (!InternalTables().contains(name)) {
                RefuseFile(path,
                           QStringLiteral("It holds a table %1, which recipe files do not have.").arg(Quoted(name)));
            }
        } else if (type == QLatin1String("index")) {
            if (!expected.contains(s.text(2)))
                RefuseFile(
                    path,
                    QStringLiteral("It holds an index %1 of a table that recipe files do not have.").arg(Quoted(name)));
            indexes << name;
        } else if (type == QLatin1String("trigger")) {
            RefuseFile(path, QStringLiteral("It holds a trigger %1.").arg(Quoted(name)));
        } else if (type == QLatin1String("view")) {
            RefuseFile(path, QStringLiteral("It holds a view %1.").arg(Quoted(name)));
        } else {
            RefuseFile(path,
                       QStringLiteral("It holds a schema entry %1 of the type %2.").arg(Quoted(name), Quoted(type)));
        }
    }
    s = Statement();
    for (const QString &table : ExchangeSchemaTables()) {
        if (!found.contains(table))
            RefuseFile(path, QStringLiteral("The table %1 is missing.").arg(table));
        const std::vector<DeclaredColumn> &wanted = *expected.constFind(table);
        const std::vector<DeclaredColumn> columns = DeclaredColumns(db, table);
        if (!SameShape(columns, wanted))
            RefuseFile(path, QStringLiteral("The table %1 has other columns than a recipe file has.").arg(table));
        // A collation decides how names compare, and one this program does not know
        // would fail the first statement that compares the column.
        for (size_t c = 0; c < columns.size(); ++c)
            if (columns[c].Collation != wanted[c].Collation)
                RefuseFile(path,
                           QStringLiteral("The column %1 of the table %2 compares by the collation %3 instead of %4.")
                               .arg(columns[c].Name, table, Quoted(columns[c].Collation), wanted[c].Collation));
    }
    for (const QString &index : indexes) {
        Statement keys = db.query(QStringLiteral("SELECT coll FROM pragma_index_xinfo(?1) WHERE key = 1"), index);
        while (keys.next())
            if (!keys.isNull(0) && !KnownCollation(keys.text(0)))
                RefuseFile(path, QStringLiteral("The index %1 compares by the unknown collation %2.")
                                     .arg(Quoted(index), Quoted(keys.text(0))));
    }
    const QVariant check = db.scalar(QStringLiteral("PRAGMA quick_check"));
    if (check.toString() != QLatin1String("ok"))
        RefuseFile(path, QStringLiteral("The file is damaged."));
    RefuseNamesReadAlike(db, path);
}

} // namespace

// File names match the filter letter case and all on this platform: files saved as
// ".mwr" are listed too.
QString ExchangeFileFilter()
{
    return QStringLiteral("Maltwright Recipes (*.MWR *.mwr)");
}

QString ExchangeFileExtension()
{
    return QStringLiteral("MWR");
}

QString NotRecognizedText(const QString &path, const QString &reason)
{
    const QString text =
        QStringLiteral("File not recognized.\n\"%1\" is not valid Maltwright Recipe file").arg(PrintableText(path));
    return reason.isEmpty() ? text : text + QLatin1Char('\n') + reason;
}

namespace {

// Memory of SQLite's own, which sqlite3_deserialize can take over: the file is read into
// it once, with no copy in between.
class SqliteBuffer
{
public:
    explicit SqliteBuffer(qint64 capacity) : m_data(Allocate(capacity)), m_capacity(capacity) {}
    SqliteBuffer(const SqliteBuffer &) = delete;
    SqliteBuffer &operator=(const SqliteBuffer &) = delete;
    ~SqliteBuffer() { sqlite3_free(m_data); }

    char *data() const { return m_data; }
    qint64 capacity() const { return m_capacity; }
    qint64 size = 0;
    // SQLite frees it from here on.
    char *release() { return std::exchange(m_data, nullptr); }

private:
    // SQLite starts with its first allocation; its files are set up before it starts.
    static char *Allocate(qint64 capacity)
    {
        ConfigureSqliteFileLayer();
        return static_cast<char *>(sqlite3_malloc64(sqlite3_uint64(qMax<qint64>(capacity, 1))));
    }

    char *m_data;
    qint64 m_capacity;
};

// The open file, read from its start into `read` (which gets the buffer and the most it
// may hold): as much as the file holds and a byte more, which shows that it grew. Reading
// the largest size allowed would first reserve that much memory, whatever the file's size.
template <typename Read> void ReadOpenExchangeFile(QFile &file, const QString &path, Read read)
{
    if (file.size() > ExchangeFileMaxBytes)
        RefuseFile(path, QStringLiteral("The file is too large."));
    if (read(file, qMin(file.size(), ExchangeFileMaxBytes) + 1) > ExchangeFileMaxBytes)
        RefuseFile(path, QStringLiteral("The file is too large."));
}

// The file at path, checked as ReadExchangeFileBytes describes, read as above as a SQLite
// reader reads it (SqliteReading.h).
template <typename Read> void ReadExchangeFile(const QString &path, Read read)
{
    // Opened by the name SQLite gives it, beside which it keeps its journal and log. A link
    // not followed is said so first: the look below would go through it.
    const SqliteFileName named = SqliteNameOf(path);
    if (!named.LinkRefusal.isEmpty())
        RefuseFile(path, named.LinkRefusal);
    const QFileInfo info(path);
    if (!info.isFile())
        RefuseFile(path, !info.exists() ? QStringLiteral("There is no such file.")
                         : info.isDir() ? NotAFileText(S_IFDIR)
                                        : NotAFileText(0));
    if (info.size() > ExchangeFileMaxBytes)
        RefuseFile(path, QStringLiteral("The file is too large."));
    if (named.Folder.get() < 0)
        RefuseFile(path, named.Error == ENOENT || named.Error == ENOTDIR
                             ? QStringLiteral("There is no such file.")
                             : QStringLiteral("The file cannot be read: %1").arg(SystemErrorText(named.Error)));
    const FileDescriptor fd(
        ::openat(named.Folder.get(), named.Name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        RefuseUnread(path, errno);
    QFile file;
    if (!file.open(fd.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        RefuseUnread(path, file);
    ReadAsSqliteReader(fd.get(), named.Folder.get(), named.Name, path, [&] {
        if (!file.seek(0))
            RefuseUnread(path, file);
        ReadOpenExchangeFile(file, path, read);
    });
}

// A file in WAL mode (as any SQLite tool can switch it) is read as it lies, as one in
// rollback mode: a copy in memory has no log, and SQLite opens none for it, so it could not
// read the copy at all. The file holds every change, as it is read only where its log
// holds nothing the file lacks (SqliteReading.h). Bytes 18 and 19 of the header are the versions
// to read and write the file, 2 in WAL mode and 1 in rollback mode.
void ReadInRollbackMode(char *header, qint64 size)
{
    if (size >= 20 && header[18] == 2 && header[19] == 2)
        header[18] = header[19] = 1;
}

// Takes the buffer over (SQLite owns it from here on, also when this fails) and checks
// the database it holds.
Database OpenExchangeBuffer(SqliteBuffer &bytes, const QString &path)
{
    try {
        Database db = Database::openMemory();
        sqlite3 *handle = db.handle();
        SwitchOffUntrustedFeatures(handle);
        if (bytes.data() == nullptr)
            RefuseUnread(path, NoMemoryText());
        const sqlite3_int64 capacity = bytes.capacity();
        const sqlite3_int64 size = bytes.size;
        ReadInRollbackMode(bytes.data(), size);
        const int rc = sqlite3_deserialize(handle, "main", reinterpret_cast<unsigned char *>(bytes.release()), size,
                                           capacity, SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
        if (rc == SQLITE_NOMEM)
            RefuseUnread(path, NoMemoryText());
        if (rc != SQLITE_OK)
            RefuseFile(
                path, QStringLiteral("It cannot be read as a database: %1").arg(QString::fromUtf8(sqlite3_errstr(rc))));
        db.exec(QStringLiteral("PRAGMA query_only = ON"));
        CheckSchema(db, path);
        return db;
    } catch (const ExchangeFileError &) {
        throw;
    } catch (const DbError &e) {
        if (e.primaryCode() == SQLITE_NOMEM)
            RefuseUnread(path, NoMemoryText());
        RefuseFile(path, ReasonOf(e));
    } catch (const AppError &e) {
        RefuseFile(path, e.description());
    }
}

} // namespace

QByteArray ReadExchangeFileBytes(const QString &path)
{
    QByteArray contents;
    ReadExchangeFile(path, [&contents](QFile &file, qint64 most) {
        contents = file.read(most);
        return qint64(contents.size());
    });
    return contents;
}

namespace {

// Reads into SQLite's memory at once, as much as `most`, for OpenExchangeBuffer.
struct ReadIntoBuffer {
    std::unique_ptr<SqliteBuffer> &bytes;
    const QString &path;

    qint64 operator()(QFile &file, qint64 most) const
    {
        bytes = std::make_unique<SqliteBuffer>(most);
        if (bytes->data() == nullptr)
            RefuseUnread(path, NoMemoryText());
        while (bytes->size < most) {
            const qint64 got = file.read(bytes->data() + bytes->size, most - bytes->size);
            if (got < 0)
                RefuseUnread(path, file);
            if (got == 0)
                break;
            bytes->size += got;
        }
        return bytes->size;
    }
};

Database OpenReadBuffer(std::unique_ptr<SqliteBuffer> &bytes, const QString &path)
{
    if (bytes->size == 0)
        RefuseFile(path, QStringLiteral("The file is empty."));
    return OpenExchangeBuffer(*bytes, path);
}

} // namespace

Database OpenExchangeFile(const QString &path)
{
    std::unique_ptr<SqliteBuffer> bytes;
    ReadExchangeFile(path, ReadIntoBuffer{bytes, path});
    return OpenReadBuffer(bytes, path);
}

Database OpenExchangeDescriptor(int fd, const QString &path)
{
    struct stat info {
    };
    if (::fstat(fd, &info) != 0)
        RefuseUnread(path, errno);
    if (!S_ISREG(info.st_mode))
        RefuseFile(path, NotAFileText(info.st_mode));
    if (::lseek(fd, 0, SEEK_SET) != 0)
        RefuseUnread(path, errno);
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        RefuseUnread(path, file);
    std::unique_ptr<SqliteBuffer> bytes;
    ReadOpenExchangeFile(file, path, ReadIntoBuffer{bytes, path});
    return OpenReadBuffer(bytes, path);
}

Database OpenExchangeData(const QByteArray &contents, const QString &path)
{
    SqliteBuffer bytes(contents.size());
    if (bytes.data() != nullptr && !contents.isEmpty())
        std::memcpy(bytes.data(), contents.constData(), size_t(contents.size()));
    bytes.size = contents.size();
    return OpenExchangeBuffer(bytes, path);
}

bool IsExchangeFile(const QString &path)
{
    try {
        OpenExchangeFile(path);
        return true;
    } catch (const AppError &) {
        return false;
    }
}

QStringList StoredRecipeNames(Database &db)
{
    QStringList names;
    Statement s = db.query(QStringLiteral("SELECT NAME FROM RECIPES WHERE NAME IS NOT NULL ORDER BY NAME, ID"));
    while (s.next())
        names << s.text(0);
    return names;
}
