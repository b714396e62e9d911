/*
 * Turns the exception being handled into a message box. CurrentErrorText rethrows it to tell an
 * AppError, a standard exception and anything else apart; ReportError shows the box, and
 * GuardedCall and the key commands built by AddKeyCommand both report through it. While a box is
 * up, g_reporting is set, so a failure raised meanwhile is written to the log instead of opening a
 * second box.
 */
#include "platform/GuardedCall.h"

#include "platform/AppError.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

#include <exception>

namespace {
bool g_reporting = false;
} // namespace

ErrorBox CommandErrorBox(const QString &what, QWidget *parent)
{
    return ErrorBox{.lead = QStringLiteral("Error during ") + what + QLatin1Char(':'), .parent = parent};
}

QString CurrentErrorText(ErrorBox::Detail detail)
{
    try {
        // Rethrowing the active exception lets the catch clauses below sort it by type; with no
        // exception being handled, this ends the program.
        throw;
    } catch (const AppError &e) {
        switch (detail) {
        case ErrorBox::Description:
            return e.description();
        case ErrorBox::SourceAndNumber:
            return e.source() + QStringLiteral("\r\n") + e.description() + QStringLiteral(" (")
                   + QString::number(e.number()) + QLatin1Char(')');
        case ErrorBox::Number:
            // Number leaves the switch and takes the "description (number)" form below.
            break;
        }
        return e.description() + QStringLiteral(" (") + QString::number(e.number()) + QLatin1Char(')');
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

void ReportCurrentError(const ErrorBox &box)
{
    const QString detail = CurrentErrorText(box.detail);
    if (!box.quiet)
        ReportError(box, detail);
}

void ReportError(const ErrorBox &box, const QString &detail)
{
    if (g_reporting) {
        qWarning("Maltwright: %s: %s", qPrintable(box.title), qPrintable(detail));
        return;
    }
    // The guard clears the flag on every exit, including an exception out of MsgBox.
    const struct Reporting {
        Reporting() { g_reporting = true; }
        ~Reporting() { g_reporting = false; }
    } reporting;
    MsgBox(box.lead.isEmpty() ? detail : box.lead + QStringLiteral("\r\n") + detail, box.style, box.title, box.parent);
}

bool GuardedCall(const ErrorBox &box, const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (...) {
        ReportCurrentError(box);
    }
    return false;
}

QAction *AddKeyCommand(QWidget *owner, const char *name, std::initializer_list<QKeyCombination> keys,
                       Qt::ShortcutContext context, const char *what, std::function<void()> run)
{
    auto *action = new QAction(owner);
    action->setObjectName(QString::fromLatin1(name));
    QList<QKeySequence> sequences;
    for (QKeyCombination key : keys)
        sequences << QKeySequence(key);
    action->setShortcuts(sequences);
    action->setShortcutContext(context);
    // Guarded drops the triggered signal's bool for a run that takes none; with owner as context,
    // the connection ends with the owner.
    QObject::connect(action, &QAction::triggered, owner,
                     Guarded(CommandErrorBox(QString::fromLatin1(what), owner), std::move(run)));
    owner->addAction(action);
    return action;
}
