#pragma once
// A program folder of the test's own for the help routines: help.db with the rows a
// test adds, OnlineHelp with a start page, the template of the generated page; a cache
// folder of the user's own for the generated page; and a record of every page handed to
// the browser.
#include "TestFiles.h"

#include "platform/Database.h"
#include "platform/SystemServices.h"
#include "shell/ContextHelp.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>
#include <gtest/gtest.h>

class HelpTestFolder
{
public:
    static constexpr const char *kTemplate =
        "<html><head><title>Help</title></head><body><iframe src=\"$START_PAGE\"></iframe></body></html>";

    HelpTestFolder()
    {
        EXPECT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath(QStringLiteral("OnlineHelp"));
        Write(QStringLiteral("OnlineHelp/index.html"), "<html>start</html>");
        Write(QStringLiteral("index_template.dat"), kTemplate);
        Database db = Database::openOrCreate(Path(QStringLiteral("help.db")));
        db.exec(QStringLiteral("CREATE TABLE CONTEXT_HELP (FORM_NAME TEXT, FORM_CONTEXT TEXT, HELP_URL TEXT);"
                               "CREATE TABLE HELP_CONTENTS (TOPIC_ID INTEGER, TOPIC_NAME TEXT, "
                               "TOPIC_HELP_URL TEXT, PARENT_TOPIC_ID INTEGER);"));
        SetHelpProgramFolder(m_dir.path());
        SetHelpUserFolder(QDir(m_cache.path()).filePath(QStringLiteral("help")));
        m_previousOpen = SetOpenUrlHandler([this](const QUrl &url, const UrlFailed &) {
            opened << url.toLocalFile();
            return openSucceeds;
        });
    }

    ~HelpTestFolder()
    {
        SetOpenUrlHandler(m_previousOpen);
        SetHelpProgramFolder(QString());
        SetHelpUserFolder(QString());
    }

    QString Path(const QString &relative) const { return QDir(m_dir.path()).filePath(relative); }

    void Write(const QString &relative, const QByteArray &text) const { WriteFile(Path(relative), text); }
    QByteArray Read(const QString &relative) const { return FileBytes(Path(relative)); }

    void AddContext(const QString &form, const QString &context, const QVariant &url) const
    {
        Database db = Database::openExisting(Path(QStringLiteral("help.db")));
        db.run(QStringLiteral("INSERT INTO CONTEXT_HELP VALUES (?1, ?2, ?3)"), form, context, url);
    }

    void AddTopic(int id, int parent, const QString &name, const QVariant &url = QVariant()) const
    {
        Database db = Database::openExisting(Path(QStringLiteral("help.db")));
        db.run(QStringLiteral("INSERT INTO HELP_CONTENTS VALUES (?1, ?2, ?3, ?4)"), id, name, url, parent);
    }

    QString StartPage() const { return Path(QStringLiteral("OnlineHelp/index.html")); }
    // The generated page, in the user's cache folder.
    QString GeneratedPage() const { return QDir(m_cache.path()).filePath(QStringLiteral("help/temp_index.html")); }
    QByteArray Generated() const { return FileBytes(GeneratedPage()); }
    void WriteGenerated(const QByteArray &text) const
    {
        QDir().mkpath(QFileInfo(GeneratedPage()).absolutePath());
        WriteFile(GeneratedPage(), text);
    }
    // The generated page as the template makes it for a page name, with the link that
    // makes its relative links reach the program's pages.
    QByteArray PageFor(const QByteArray &name) const
    {
        const QByteArray base =
            "<base href=\"" + QUrl::fromLocalFile(Path(QStringLiteral("OnlineHelp/"))).toEncoded() + "\">";
        return QByteArray(kTemplate).replace("$START_PAGE", name).replace("<head>", "<head>" + base);
    }

    QStringList opened;
    bool openSucceeds = true;

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_cache;
    OpenUrlHandler m_previousOpen;
};
