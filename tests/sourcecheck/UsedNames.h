// That a file includes the header of each library class it names: a Qt class (a word
// Q[A-Z]... that names a header in Qt's include folders) and a few standard names. Qt's
// headers include each other, more in one release than in another, so a file may build
// here without the include it needs and fail against another release: the rule is read
// from the file's text, whatever the headers it includes bring.
#pragma once

#include "IncludeLines.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

class LibraryNames
{
public:
    // Qt's class headers are the files named Q[A-Z]... in the folders given, but those of a
    // macro (QStringLiteral).
    explicit LibraryNames(const QStringList &qtDirs);
    // Of the header lines a file's code needs, each with the first name that needs it: the
    // Qt classes it names (but those it declares itself, "class QFile;") and the standard
    // names of a small table (std::optional needs <optional>). As keys: see Key.
    QMap<QString, QString> Needed(const QString &text) const;
    // What the header lines give, as keys: a Qt class header gives the file it includes,
    // so that two headers of one file count as one (<QTextStream> gives
    // QTextStreamFunction, <QtCore/QFile> QFile), and the files of the classes it derives
    // from (whose headers it must include: <QDialog> gives QWidget and QObject); another
    // line gives itself.
    QSet<QString> Given(const QSet<QString> &lines) const;

private:
    QString Key(const QString &line) const;

    QHash<QString, QString> m_qtClasses;   // by class: the Qt file its header includes
    QHash<QString, QStringList> m_bases;   // by Qt file: those of the classes its classes derive from
};

// The folders of Qt's module headers among include folders: those named Qt... (QtCore).
QStringList QtHeaderDirs(const QStringList &dirs);

// A line for each name the file uses whose header it does not include: included holds the
// lines it reaches anywhere (ReachedLines::Anywhere).
QStringList MissingIncludes(const QString &file, const QString &text, const QSet<QString> &included,
                            const LibraryNames &names);
