/*
 * Builds the three kinds of outcome and shows one to the user. Failed takes its text from
 * CurrentErrorText, using the detail setting of a default LibraryErrorBox, which is why Trapped
 * calls it from its catch.
 */
#include "library/LibraryOutcome.h"

#include "library/LibraryErrorBox.h"
#include "platform/MessageBox.h"

LibraryOutcome LibraryOutcome::Done(const QString &key)
{
    return LibraryOutcome{Kind::Done, QString(), QString(), key};
}

LibraryOutcome LibraryOutcome::Refused(const QString &text, const QString &title)
{
    return LibraryOutcome{Kind::Refused, text, title, QString()};
}

LibraryOutcome LibraryOutcome::Failed(const QString &title)
{
    return LibraryOutcome{Kind::Failed, CurrentErrorText(LibraryErrorBox().detail), title, QString()};
}

bool TellOutcome(const LibraryOutcome &outcome)
{
    switch (outcome.kind) {
    case LibraryOutcome::Kind::Done:
        break;
    case LibraryOutcome::Kind::Refused:
        MsgBox(outcome.text, vbOKOnly, outcome.title);
        break;
    case LibraryOutcome::Kind::Failed:
        // The stored title names the box, and the stored text is passed as what it reports.
        ReportError(LibraryErrorBox(outcome.title), outcome.text);
        break;
    }
    return outcome.done();
}
