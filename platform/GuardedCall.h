#pragma once
// Qt cannot carry an exception out of code it calls (a slot, an event handler, a timer):
// the work of every such handler that can fail runs through GuardedCall, which shows the
// failure in the program's message box under the handler's own title and lets the
// program go on. No exception of the work leaves it.
#include "platform/MessageBox.h"

#include <QKeyCombination>
#include <QString>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <tuple>
#include <type_traits>
#include <utility>

class QAction;
class QWidget;

// How a failure is shown. Fill it by name: ErrorBox{.title = ..., .lead = ...}.
struct ErrorBox {
    // What the box says of the error itself.
    enum Detail {
        Number,          // "description (number)"; another exception's text alone
        SourceAndNumber, // "source", a line break, "description (number)"
        Description,     // the description alone
    };
    QString title = QStringLiteral("Error");
    // The line above the error, e.g. "Error during open:"; none when empty.
    QString lead{};
    int style = vbOKOnly + vbCritical;
    Detail detail = Number;
    QWidget *parent = nullptr;
    // Caught, but nothing shown (the caller's quiet mode).
    bool quiet = false;
};

// A failed command as the File and Edit commands report one: "Error during <what>:" above
// the error, title "Error".
ErrorBox CommandErrorBox(const QString &what, QWidget *parent = nullptr);

// The exception being handled, as `detail` says: an AppError (a DbError too) with its
// description and number, any other exception with its text, anything else "Unknown
// error". Only inside a catch block.
QString CurrentErrorText(ErrorBox::Detail detail = ErrorBox::Number);

// Shows the exception being handled as `box` says. Only inside a catch block. A failure
// while one of these boxes is up (a timer, a paint) is only logged, so boxes never stack.
void ReportCurrentError(const ErrorBox &box);
// The same for an error caught earlier and put into words then (CurrentErrorText).
void ReportError(const ErrorBox &box, const QString &detail);

// Runs work; an exception leaving it is shown and gives false.
bool GuardedCall(const ErrorBox &box, const std::function<void()> &work);

// For handlers that return a value: `failed` when work raises.
template <typename R, typename F> R GuardedCall(const ErrorBox &box, R failed, F &&work)
{
    R result = failed;
    GuardedCall(box, [&] { result = work(); });
    return result;
}

namespace GuardedSlot {
// Calls f with the first N of the arguments, or fewer when it takes fewer (as a slot may).
template <std::size_t N, typename F, typename Tuple> void CallLeading(const F &f, Tuple &args)
{
    if constexpr (N == 0) {
        f();
    } else {
        [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            if constexpr (std::is_invocable_v<const F &, std::tuple_element_t<I, Tuple>...>)
                f(std::get<I>(args)...);
            else
                CallLeading<N - 1>(f, args);
        }
        (std::make_index_sequence<N>{});
    }
}
} // namespace GuardedSlot

// A slot for connect() that runs f through GuardedCall, with as many of the signal's
// arguments as it takes.
template <typename F> auto Guarded(ErrorBox box, F f)
{
    return [box = std::move(box), f = std::move(f)](auto &&...args) {
        auto arguments = std::forward_as_tuple(args...);
        GuardedCall(box, [&] { GuardedSlot::CallLeading<sizeof...(args)>(f, arguments); });
    };
}

// A command of `owner` run by keys alone, without a menu item: an action named `name` with
// those keys in `context`, whose failure is shown as a command's ("Error during <what>:").
QAction *AddKeyCommand(QWidget *owner, const char *name, std::initializer_list<QKeyCombination> keys,
                       Qt::ShortcutContext context, const char *what, std::function<void()> run);
