#pragma once
// Creates a report file of stored recipes. The report wizard hands over the file's path,
// its type, the recipe names in report order and the units; the look comes from the
// saved options of the type (text reports may append to an existing file there).
#include "printing/ReportText.h"

#include <QString>
#include <QStringList>

class Database;
class QWidget;

// True when the whole report was written. When the file cannot be created the box
// "Could not create report file "<name>"" is shown, with why where it is known (the
// system's reason, or the link's); when writing or putting it in place fails, "Could not
// write report file "<name>"" with the reason. Refused so, appended to or not: the file of
// the recipe database, by whatever name ("It is the recipe database."), and what the export
// refuses too (core/FileInPlace.h's PlaceOfFile): a folder, no plain file, a read-only
// file. A replaced file is written in place (core/FileInPlace.h): through its links, with
// its mode and group (a new one with the mode the umask gives), and after a failure it keeps
// its earlier contents; an appended one (AppendedFile.h) lands whole after any other append
// to that file at the same time, which it waits for ("It is in use by another program. ..."
// after ten seconds), and loses only what this report added.
bool WriteReportFile(Database &db, const QString &path, int type, const QStringList &names, const ReportUnits &units,
                     QWidget *parent = nullptr);

// Where a report of type to path would be refused before anything is written (PlaceOfFile,
// appended to or not as WriteReportFile takes it), says why in the same box over parent and
// returns true; false where it would not be refused so.
bool RefusedReportFile(const QString &path, int type, QWidget *parent = nullptr);
