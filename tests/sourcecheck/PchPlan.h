// The precompiled headers of the check. Each holds a few include lines of Qt, GoogleTest, the
// standard library or the project, and a parse may start from one only where the file it
// checks includes every one of those lines itself, before its own code (through its own
// headers too): the parse then sees nothing the file alone would not, and finds each missing
// #include as the file alone would, at a fraction of the cost. A project header in one is
// parsed there after others, but is checked alone by a step of its own.
#pragma once

#include "CheckStep.h"
#include "HeaderGraph.h"

#include <QList>
#include <QStringList>

struct PrecompiledHeader {
    QStringList lines;   // all it holds, its parent's lines too
    int parent = -1;     // the header it is built on (a chained one), or none
    QStringList words;   // the compiler and flags it is built with
    QStringList defines; // its -D words: those all its users share
    QList<int> users;    // the steps parsed after it
    QList<int> fits;     // the steps that may be
    qint64 bytes = 0;    // what it holds, in the graph's measure
    QString name;        // its files' name: what it holds and how it is built, digested
};

// The lines of libraries (<QString>) some step may start from, sorted: those the graph
// follows.
QStringList LibraryLines(const QList<CheckStep> &steps);

// Chooses the headers of each set of steps that can share them (the same flags, the same
// definition of each macro the headers read), as a tree: the lines most of them include
// first, then, for those of them that include more, headers built on that one. A header is
// made where the parses it saves (in the graph's measure) outweigh building it, at most
// most of them a set. Each step gets the largest one it may start from. The plan depends on
// the files alone, not on an earlier run.
QList<PrecompiledHeader> PlanPrecompiledHeaders(QList<CheckStep> &steps, const HeaderGraph &graph,
                                                ReachedLines &reached, const QString &buildDir, int most);

// Lets a source that opens with a project header stand for that header, whose own step is
// dropped, where it may start from a precompiled header the header includes all of, and that
// saves it no less than its best one but for the cost of a parse (in the graph's measure).
// The parse of the source then checks the header as a parse of the header alone would.
void StandForFirstHeaders(QList<CheckStep> &steps, QList<PrecompiledHeader> &headers, qint64 parseCost);

// Where the header is built, in checkDir: named for what it holds, so that another plan
// leaves alone the headers it keeps.
QString PchPath(const QString &checkDir, const PrecompiledHeader &header);

// Where a user of a precompiled header defines a macro the header was built without, no file
// of the header (as its dependencies list them once it is built) may read that macro: the
// parse would see what the file alone would not. One line for each that does.
QStringList UnsharedMacrosRead(const QList<CheckStep> &steps, const QList<PrecompiledHeader> &headers,
                               const QString &checkDir);
