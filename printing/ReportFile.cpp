#include "printing/ReportFile.h"

#include "core/FileInPlace.h"
#include "core/MainDatabase.h"
#include "platform/Database.h"
#include "platform/GuardedCall.h"
#include "platform/MessageBox.h"
#include "printing/ReportFormat.h"
#include "printing/ReportWriter.h"

#include <QFile>

#include <optional>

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
    // A replaced file is written in place (core/FileInPlace.h): beside the old one, which it
    // replaces only when complete.
    std::optional<FileInPlace> inPlace;
    QFile file;
    bool opened = false;
    if (append) {
        file.setFileName(path);
        opened = file.open(QIODevice::Append);
    } else {
        inPlace.emplace(path);
        opened = inPlace->Refused() == FileInPlace::Refusal::None
                 && file.open(inPlace->Descriptor(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
    }
    if (!opened) {
        Complain(QStringLiteral("Could not create report file"), path,
                 inPlace && inPlace->Refused() == FileInPlace::Refusal::RecipeDatabase ? inPlace->Reason() : QString(),
                 parent);
        return false;
    }
    const qint64 sizeBefore = file.size();
    QString failure;
    try {
        ReportWriter(file, type, format, units).WriteRecipeReports(db, names);
        if (!file.flush())
            failure = file.errorString();
    } catch (...) {
        failure = CurrentErrorText(ErrorBox::Description);
    }
    if (inPlace) {
        file.close();
        if (!failure.isEmpty())
            inPlace->Discard();
        else if (!inPlace->PutInPlace())
            failure = inPlace->Reason();
    } else {
        if (!failure.isEmpty() && !file.isSequential())
            file.resize(sizeBefore);
        file.close();
        if (failure.isEmpty() && file.error() != QFileDevice::NoError)
            failure = file.errorString();
    }
    if (failure.isEmpty())
        return true;
    Complain(QStringLiteral("Could not write report file"), path, failure, parent);
    return false;
}
