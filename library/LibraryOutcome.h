#pragma once
// What a library operation did, for the window that asked: done, refused (with the text
// and title of the box that says why) or failed (a run-time error, put into words as the
// library reports one). The operations show nothing themselves; the window decides
// whether to speak, and TellOutcome speaks as the library always has.
#include <QString>

struct LibraryOutcome {
    enum class Kind { Done, Refused, Failed };
    Kind kind = Kind::Done;
    QString text;  // the refusal, or the error's source, description and number
    QString title; // of the box
    QString key;   // what a done operation made (a new folder), else ""

    bool done() const { return kind == Kind::Done; }

    static LibraryOutcome Done(const QString &key = QString());
    static LibraryOutcome Refused(const QString &text, const QString &title);
    // The exception being handled, as the library reports one; only inside a catch block.
    static LibraryOutcome Failed(const QString &title);
};

// Shows what the outcome has to say: a refusal with an OK button and no icon, a failure
// as LibraryErrorBox shows one; nothing when done. Returns outcome.done().
bool TellOutcome(const LibraryOutcome &outcome);
