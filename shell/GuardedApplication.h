#pragma once
// The program's application object. Qt cannot carry an exception out of an event
// handler; every handler that can fail runs its work through GuardedCall, and this is the
// last net for one that does not: it is reported in a message box and the program goes on.
// (The tests' application object fails the test instead, so such a handler is found.)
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
