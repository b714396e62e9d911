#pragma once
// The program's help: local HTML pages in "OnlineHelp" beside the program, opened in the
// user's browser, and the help database "help.db" beside the program, which names the
// page of a window and a context word (table CONTEXT_HELP) and holds the contents tree
// (table HELP_CONTENTS). A page other than the start page opens inside a page generated
// in the user's cache folder; nothing is ever written beside the program. Every routine
// reports its own failures in a message box.
#include "platform/Database.h"

#include <QString>

class QKeyEvent;

// The folder holding help.db, index_template.dat and OnlineHelp: the program's folder
// unless a test sets another (an empty text restores it).
QString HelpProgramFolder();
void SetHelpProgramFolder(const QString &folder);

// Where the generated page goes: the user's cache folder (~/.cache/Quellmoor/Maltwright/
// help), unless a test sets another.
QString HelpUserFolder();
void SetHelpUserFolder(const QString &folder);

// Opens help.db read-only; it is never created. Raises DbError when it cannot be opened.
Database OpenHelpDatabase();

// Shows the page stored for a window name and a context word. An empty window name
// shows the start page without looking anything up.
void ShowContextHelp(const QString &formName, const QString &context);

// Shows a page named as help.db names it: the start page for an empty name or
// "home.html" (ignoring blanks and case), any other page inside the generated page.
void ShowHelpPage(const QString &page);

// Writes the generated page: the template with every "$START_PAGE" replaced by the page
// name (escaped for HTML). A non-empty baseHref adds a base link, so the template's
// relative links reach the program's pages from a page written elsewhere. Returns false
// after reporting a failure; a missing template leaves an existing page untouched.
bool WriteHelpIndex(const QString &outputPath, const QString &startPage, const QString &templatePath,
                    const QString &baseHref = QString());

// True for F1 pressed without Shift, Ctrl or Alt: the key that asks for a window's help.
bool IsContextHelpKey(const QKeyEvent *event);
