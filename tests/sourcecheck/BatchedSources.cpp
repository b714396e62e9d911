/*
 * Reads the build folder's compile_commands.json, keeps the entries whose file is a CMake unity
 * batch, and reads each batch's #include lines back into the sources it batches. Each source is
 * paired with the target named in the batch's path and with the batch's parsed command. A file
 * that cannot be opened ends the read with an empty list and its reason in error.
 */
#include "BatchedSources.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>

QList<BatchedSource> ReadBatchedSources(const QString &buildDir, QString &error)
{
    QFile file(buildDir + "/compile_commands.json");
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.fileName() + ": " + file.errorString();
        return {};
    }
    // A document that is not a JSON array gives an empty array here: no sources, and no error.
    const QJsonArray entries = QJsonDocument::fromJson(file.readAll()).array();
    // Capture 1 is the target: ".../CMakeFiles/app.dir/Unity/unity_0_cxx.cxx" gives "app".
    static const QRegularExpression batch(QStringLiteral("/CMakeFiles/([^/]+)\\.dir/Unity/unity_[0-9]+_cxx\\.cxx$"));
    static const QRegularExpression included(QStringLiteral("^#include \"(.*)\"$"));
    // The trailing '/' keeps a sibling folder whose name merely extends the build folder's from
    // counting as generated.
    const QString generated = QDir::cleanPath(buildDir) + '/';
    QList<BatchedSource> sources;
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        const QRegularExpressionMatch match = batch.match(entry["file"].toString());
        if (!match.hasMatch())
            continue;
        QFile unity(entry["file"].toString());
        if (!unity.open(QIODevice::ReadOnly | QIODevice::Text)) {
            error = unity.fileName() + ": " + unity.errorString();
            return {};
        }
        const CompileCommand command = ParseCompileCommand(entry["command"].toString());
        while (!unity.atEnd()) {
            const QRegularExpressionMatch line = included.match(QString::fromUtf8(unity.readLine()).trimmed());
            // Includes under the build folder are generated files, not project sources, and are
            // left out.
            if (line.hasMatch() && !line.captured(1).startsWith(generated))
                sources.append({QDir::cleanPath(line.captured(1)), match.captured(1), command});
        }
    }
    return sources;
}
