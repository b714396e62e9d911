#include "printing/ReportFile.h"

#include "core/FileInPlace.h"
#include "platform/BusyWait.h"
#include "platform/DescriptorOutput.h"
#include "platform/GuardedCall.h"
#include "platform/MessageBox.h"
#include "printing/AppendedFile.h"
#include "printing/ReportFormat.h"
#include "printing/ReportWriter.h"

#include <optional>

namespace {

void Complain(const QString &what, const QString &path, const QString &reason, QWidget *parent)
{
    QString text = what + QStringLiteral(" \"") + path.trimmed() + QLatin1Char('"');
    if (!reason.isEmpty())
        text += QStringLiteral(":\r\n") + reason;
    MsgBox(text, vbOKOnly, QStringLiteral("Error"), parent);
}

QString CannotCreate()
{
    return QStringLiteral("Could not create report file");
}

} // namespace

bool RefusedReportFile(const QString &path, int type, QWidget *parent)
{
    const bool append = type == rtText && LoadReportFormat(type).Append;
    const FilePlace place = PlaceOfFile(path, append ? FileWriting::Appended : FileWriting::InPlace);
    if (place.Refused == FileInPlace::Refusal::None)
        return false;
    Complain(CannotCreate(), path, place.Reason, parent);
    return true;
}

bool WriteReportFile(Database &db, const QString &path, int type, const QStringList &names, const ReportUnits &units,
                     QWidget *parent)
{
    const ReportFormat format = LoadReportFormat(type);
    const bool append = type == rtText && format.Append;
    // A replaced file is written in place (core/FileInPlace.h): beside the old one, which it
    // replaces only when complete. An appended one is written to where the name leads
    // (AppendedFile.h). Both refuse before anything is opened what the report may not write
    // (PlaceOfFile): the recipe database by whatever name (the close of a descriptor of it
    // would end the program's plain locks), a name that leads nowhere, what is no file to
    // write, a folder where no file can be made.
    std::optional<FileInPlace> inPlace;
    AppendedFile appended;
    int fd = -1;
    if (append) {
        appended = OpenToAppend(path);
        // What the brewer typed or clicked while the append waited for another is handled
        // now, in the windows it was made in, before a box would take it.
        HandOnHeldInput();
        if (appended.File.get() < 0) {
            Complain(CannotCreate(), path, appended.Refusal, parent);
            return false;
        }
        fd = appended.File.get();
    } else {
        inPlace.emplace(path);
        if (inPlace->Refused() != FileInPlace::Refusal::None) {
            Complain(CannotCreate(), path, inPlace->Reason(), parent);
            return false;
        }
        fd = inPlace->Descriptor();
    }
    QString failure;
    {
        std::optional<DescriptorOutput> replacing;
        std::optional<AppendedOutput> appending;
        DescriptorOutput &out = append ? appending.emplace(fd) : replacing.emplace(fd);
        try {
            ReportWriter(out, type, format, units).WriteRecipeReports(db, names);
            if (!out.Flush())
                failure = out.errorString();
        } catch (...) {
            failure = CurrentErrorText(ErrorBox::Description);
        }
        // An appended file (a plain file: OpenToAppend) loses only what this report added, and
        // keeps it where another's report came after it.
        if (appending && !failure.isEmpty() && !appending->TakeBack())
            failure += QStringLiteral("\r\nPart of the report was written to the file.");
    }
    if (inPlace) {
        if (!failure.isEmpty())
            inPlace->Discard();
        else if (!inPlace->PutInPlace())
            failure = inPlace->Reason();
    }
    if (failure.isEmpty())
        return true;
    Complain(QStringLiteral("Could not write report file"), path, failure, parent);
    return false;
}
