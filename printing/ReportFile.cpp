#include "printing/ReportFile.h"

#include "core/FileInPlace.h"
#include "platform/DescriptorOutput.h"
#include "platform/FileDescriptor.h"
#include "platform/GuardedCall.h"
#include "platform/MessageBox.h"
#include "platform/SystemErrorText.h"
#include "printing/ReportFormat.h"
#include "printing/ReportWriter.h"

#include <QFile>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool WriteReportFile(Database &db, const QString &path, int type, const QStringList &names, const ReportUnits &units,
                     QWidget *parent)
{
    // Refused before anything is opened: the recipe database by whatever name (the close of a
    // descriptor of it would end the program's plain locks), a name that leads nowhere.
    const FilePlace place = PlaceOfFile(path);
    if (place.Refused != FileInPlace::Refusal::None) {
        Complain(CannotCreate(), path, place.Reason, parent);
        return false;
    }
    const ReportFormat format = LoadReportFormat(type);
    const bool append = type == rtText && format.Append;
    // A replaced file is written in place (core/FileInPlace.h): beside the old one, which it
    // replaces only when complete. An appended one is written to where the name leads.
    std::optional<FileInPlace> inPlace;
    FileDescriptor appended;
    int fd = -1;
    if (append) {
        appended.reset(::open(QFile::encodeName(place.End.Path()).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC,
                              0666));
        if (appended.get() < 0) {
            Complain(CannotCreate(), path, SystemErrorText(errno), parent);
            return false;
        }
        fd = appended.get();
    } else {
        inPlace.emplace(path);
        if (inPlace->Refused() != FileInPlace::Refusal::None) {
            Complain(CannotCreate(), path, inPlace->Reason(), parent);
            return false;
        }
        fd = inPlace->Descriptor();
    }
    struct stat before {
    };
    const bool regular = ::fstat(fd, &before) == 0 && S_ISREG(before.st_mode);
    QString failure;
    {
        DescriptorOutput out(fd);
        try {
            ReportWriter(out, type, format, units).WriteRecipeReports(db, names);
            if (!out.Flush())
                failure = out.errorString();
        } catch (...) {
            failure = CurrentErrorText(ErrorBox::Description);
        }
    }
    if (inPlace) {
        if (!failure.isEmpty())
            inPlace->Discard();
        else if (!inPlace->PutInPlace())
            failure = inPlace->Reason();
    } else if (!failure.isEmpty() && regular) {
        // An appended file loses only what this report added.
        [[maybe_unused]] const int cut = ::ftruncate(fd, before.st_size);
    }
    if (failure.isEmpty())
        return true;
    Complain(QStringLiteral("Could not write report file"), path, failure, parent);
    return false;
}
