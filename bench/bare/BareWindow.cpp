// The floor that Maltwright's start-up is measured against: a bare Qt main window with a
// menu bar and an MDI area, linked with the same Qt modules and SQLite as the program
// (bench/CMakeLists.txt keeps every one of them linked). Prints "ready" on standard
// output the first time it waits for input after the window is shown, as Maltwright does
// with MALTWRIGHT_REPORT_READY set.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    const char *const menus[] = {"&File", "&Edit", "&View", "&Tools", "&Window", "&Help"};
    for (const char *title : menus) {
        QMenu *menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        for (int i = 0; i < 8; ++i)
            menu->addAction(QStringLiteral("Command %1").arg(i + 1));
    }
    window.setCentralWidget(new QMdiArea(&window));
    window.resize(433, 433); // Maltwright's first size: 6500 x 6500 twips
    window.show();
    bool fired = false;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &window, [&fired] {
        if (fired)
            return;
        fired = true;
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
    });
    return QApplication::exec();
}
