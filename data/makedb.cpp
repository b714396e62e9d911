// Build step: makes the program's database from the schema and the reference data.
//   mw_makedb OUTPUT SCHEMA.sql [REFERENCE.sql ...]
// The files are applied in the order given, in one transaction, to OUTPUT.tmp, which
// replaces OUTPUT only when everything succeeded: a failed build leaves no half database.
// It links the platform library for the program's NAMEKEY function (the triggers that
// fill NAME_KEY call it) and to give the schema its triggers and version as the program does.
// OUTPUT is the template that the program copies for a new user; no user's file is touched.
#include "platform/Database.h"
#include "platform/Schema.h"

#include <QFile>
#include <QString>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

QString readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(1, QStringLiteral("mw_makedb"), QStringLiteral("cannot read ") + path);
    return QString::fromUtf8(file.readAll());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: mw_makedb OUTPUT SCHEMA.sql [REFERENCE.sql ...]\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    const QString temp = output + QStringLiteral(".tmp");
    QFile::remove(temp);

    QString current;
    try {
        Database db = Database::openOrCreate(temp);
        {
            Transaction tx(db);
            current = QString::fromLocal8Bit(argv[2]);
            ApplyMainSchema(db, readFile(current));
            for (int i = 3; i < argc; ++i) {
                current = QString::fromLocal8Bit(argv[i]);
                db.exec(readFile(current));
            }
            tx.commit();
        }
        current.clear();
        const auto rows = db.scalar(QStringLiteral("SELECT count(*) FROM STYLES")).toLongLong();
        db.close();

        std::error_code ec;
        std::filesystem::rename(temp.toStdString(), output.toStdString(), ec);
        if (ec)
            throw AppError(ec.value(), QStringLiteral("mw_makedb"),
                           QStringLiteral("cannot replace %1: %2").arg(output, QString::fromStdString(ec.message())));
        std::printf("mw_makedb: %s built (%lld styles)\n", qPrintable(output), static_cast<long long>(rows));
        return 0;
    } catch (const AppError &e) {
        std::fprintf(stderr, "mw_makedb: %s%s%s\n", qPrintable(current), current.isEmpty() ? "" : ": ",
                     qPrintable(e.description()));
    }
    QFile::remove(temp);
    return 1;
}
