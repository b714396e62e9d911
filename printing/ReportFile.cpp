#include "printing/ReportFile.h"

#include "core/MainDatabase.h"
#include "platform/Database.h"
#include "platform/GuardedCall.h"
#include "platform/MessageBox.h"
#include "printing/ReportFormat.h"
#include "printing/ReportWriter.h"

#include <QFile>
#include <QSaveFile>

#include <memory>

namespace {

void Complain(const QString &what, const QString &path, const QString &reason, QWidget *parent)
{
    QString text = what + QStringLiteral(" \"") + path.trimmed() + QLatin1Char('"');
    if (!reason.isEmpty())
        text += QStringLiteral(":\r\n") + reason;
    MsgBox(text, vbOKOnly, QStringLiteral("Error"), parent);
}

} // namespace

bool WriteReportFile(Database &db, const QString &path, int type, const QStringList &names, const ReportUnits &units,
                     QWidget *parent)
{
    // Neither opened nor replaced, whatever name leads to it: the program holds it alone.
    if (IsMainDatabaseFile(path)) {
        Complain(QStringLiteral("Could not create report file"), path, MainDatabaseRefusal(), parent);
        return false;
    }
    const ReportFormat format = LoadReportFormat(type);
    const bool append = type == rtText && format.Append;
    // A replaced file is written beside the old one and takes its place only when complete.
    std::unique_ptr<QFileDevice> file;
    if (append)
        file = std::make_unique<QFile>(path);
    else
        file = std::make_unique<QSaveFile>(path);
    if (!file->open(append ? QIODevice::Append : QIODevice::WriteOnly)) {
        Complain(QStringLiteral("Could not create report file"), path, QString(), parent);
        return false;
    }
    const qint64 sizeBefore = file->size();
    QString failure;
    try {
        ReportWriter(*file, type, format, units).WriteRecipeReports(db, names);
        if (!file->flush())
            failure = file->errorString();
    } catch (...) {
        failure = CurrentErrorText(ErrorBox::Description);
    }
    if (auto *saveFile = dynamic_cast<QSaveFile *>(file.get())) {
        if (!failure.isEmpty())
            saveFile->cancelWriting();
        else if (!saveFile->commit())
            failure = saveFile->errorString();
    } else {
        if (!failure.isEmpty() && !file->isSequential())
            file->resize(sizeBefore);
        file->close();
        if (failure.isEmpty() && file->error() != QFileDevice::NoError)
            failure = file->errorString();
    }
    if (failure.isEmpty())
        return true;
    Complain(QStringLiteral("Could not write report file"), path, failure, parent);
    return false;
}
