#include "platform/MenuBarFocus.h"

#include <QApplication>
#include <QMenuBar>
#include <QWidget>

#include <memory>

void WhenFocusMovesOnFromMenuBar(QWidget *control, std::function<void()> left)
{
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(qApp, &QApplication::focusChanged, control,
                                   [control, left = std::move(left), connection](QWidget *, QWidget *now) {
                                       if (!now || qobject_cast<QMenuBar *>(now) || now->window() != control->window())
                                           return; // still with the menu bar or its menus, or in another window
                                       const std::function<void()> run =
                                           left; // the connection goes now, and this closure with it
                                       QObject::disconnect(*connection);
                                       if (now != control && !control->isAncestorOf(now))
                                           run();
                                   });
}
