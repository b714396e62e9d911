#pragma once
// The program's application object. Qt cannot carry an exception out of an event
// handler; every command is meant to catch its own, and this is the last net for one
// that does not: it is reported in a message box and the program goes on.
#include <QApplication>

#include <functional>

class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *receiver, QEvent *event) override;

    // Runs one delivery; an exception it raises is reported and the result is false.
    static bool Deliver(const std::function<bool()> &deliver);
};
