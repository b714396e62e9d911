// Which files each include line opens, through all they include in turn: read from one run
// of the preprocessor over every line at once, which prints each #include it meets (-dI).
// It weighs what a precompiled header would save and finds the macros a header reads; a
// line it cannot follow only weighs less.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class HeaderGraph
{
public:
    // Preprocesses a file in workDir that includes each line where it is found, with the
    // compiler and flags given. False, with the compiler's words in error, where that fails.
    bool Build(const QStringList &command, const QStringList &lines, const QString &workDir, QString &error);
    // The files the line opens, itself first; none where it was not found.
    QList<int> FilesOf(const QString &line) const;
    qint64 Size(int file) const { return m_sizes[file]; }
    int FileCount() const { return int(m_files.size()); }
    // Of the names given, those some file of the graph mentions.
    QSet<QString> Mentioned(const QSet<QString> &names) const;

private:
    int Index(const QString &path);

    QStringList m_files;
    QList<qint64> m_sizes;
    QHash<QString, int> m_index;
    QList<QSet<int>> m_edges;
    QHash<QString, int> m_lineFile;
    mutable QHash<QString, QList<int>> m_closures; // by line, as FilesOf found them
};

// Whether the text mentions the name as a word of its own.
bool MentionsWord(const QByteArray &text, const QByteArray &name);
