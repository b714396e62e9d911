// Build step: makes the help database from two tab-separated tables.
//   mw_makehelpdb OUTPUT CONTEXT_HELP.tsv HELP_CONTENTS.tsv PAGES_FOLDER
// CONTEXT_HELP.tsv: window name, context word, page. HELP_CONTENTS.tsv: topic number,
// parent topic number (-1 at the top), title, page. Lines starting with "#" are notes.
// Every page named must exist in PAGES_FOLDER ("page.html#part" names page.html), so
// the build fails rather than ship a help link that leads nowhere. The result replaces
// OUTPUT only when everything succeeded.
#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

namespace {

const char *const kSchema = R"(
CREATE TABLE CONTEXT_HELP (
    FORM_NAME TEXT NOT NULL COLLATE NOCASE,
    FORM_CONTEXT TEXT NOT NULL COLLATE NOCASE,
    HELP_URL TEXT
);
CREATE INDEX CONTEXT_HELP_KEY ON CONTEXT_HELP (FORM_NAME, FORM_CONTEXT);
CREATE TABLE HELP_CONTENTS (
    TOPIC_ID INTEGER PRIMARY KEY,
    TOPIC_NAME TEXT NOT NULL,
    TOPIC_HELP_URL TEXT,
    PARENT_TOPIC_ID INTEGER NOT NULL
);
CREATE INDEX HELP_CONTENTS_PARENT ON HELP_CONTENTS (PARENT_TOPIC_ID, TOPIC_ID);
)";

// The rows of a table file, each split into exactly `columns` fields.
QList<QStringList> ReadRows(const QString &path, int columns)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw AppError(1, QStringLiteral("mw_makehelpdb"), QStringLiteral("cannot read ") + path);
    QList<QStringList> rows;
    int number = 0;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        ++number;
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u'\t');
        if (fields.size() != columns)
            throw AppError(2, QStringLiteral("mw_makehelpdb"),
                           QStringLiteral("%1:%2: %3 fields expected").arg(path).arg(number).arg(columns));
        rows.append(fields);
    }
    return rows;
}

void CheckPage(const QDir &pages, const QString &page)
{
    const QString file = page.section(u'#', 0, 0).trimmed();
    if (!file.isEmpty() && file.compare(QLatin1String("home.html"), Qt::CaseInsensitive) != 0
        && !QFileInfo(pages.filePath(file)).isFile())
        throw AppError(3, QStringLiteral("mw_makehelpdb"), QStringLiteral("no help page ") + file);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: mw_makehelpdb OUTPUT CONTEXT_HELP.tsv HELP_CONTENTS.tsv PAGES_FOLDER\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    const QString temp = output + QStringLiteral(".tmp");
    const QDir pages(QString::fromLocal8Bit(argv[4]));
    QFile::remove(temp);
    try {
        const QList<QStringList> contexts = ReadRows(QString::fromLocal8Bit(argv[2]), 3);
        const QList<QStringList> topics = ReadRows(QString::fromLocal8Bit(argv[3]), 4);
        Database db = Database::openOrCreate(temp);
        Transaction tx(db);
        db.exec(QString::fromLatin1(kSchema));
        for (const QStringList &row : contexts) {
            CheckPage(pages, row[2]);
            db.run(QStringLiteral("INSERT INTO CONTEXT_HELP (FORM_NAME, FORM_CONTEXT, HELP_URL) VALUES (?1, ?2, ?3)"),
                   row[0], row[1], row[2]);
        }
        for (const QStringList &row : topics) {
            CheckPage(pages, row[3]);
            db.run(QStringLiteral("INSERT INTO HELP_CONTENTS (TOPIC_ID, PARENT_TOPIC_ID, TOPIC_NAME, TOPIC_HELP_URL) "
                                  "VALUES (?1, ?2, ?3, ?4)"),
                   row[0].toInt(), row[1].toInt(), row[2], row[3]);
        }
        tx.commit();
        db.close();
        QFile::remove(output);
        if (!QFile::rename(temp, output))
            throw AppError(4, QStringLiteral("mw_makehelpdb"), QStringLiteral("cannot replace ") + output);
        std::printf("mw_makehelpdb: %s built (%lld window contexts, %lld topics)\n", qPrintable(output),
                    static_cast<long long>(contexts.size()), static_cast<long long>(topics.size()));
        return 0;
    } catch (const AppError &e) {
        std::fprintf(stderr, "mw_makehelpdb: %s\n", qPrintable(e.description()));
    }
    QFile::remove(temp);
    return 1;
}
