#pragma once
// Shared state that holds windows must go before the application object does; such
// benchmarks register their clean-up here and the benchmark main runs it first.
#include "platform/Database.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

class frmMain;

void AtBenchmarkEnd(std::function<void()> cleanup);

// Runs the event loop until the program waits for input.
void RunUntilIdle();
// The program started as a brewer starts it (no splash pause, no assistant), with settings
// and a user database of its own in dir, and shown; once started it has a main database.
std::unique_ptr<frmMain> StartProgramShown(const QTemporaryDir &dir);

// A database file made from the schema and filled in one transaction, with a hidden main
// window that uses it as the program's main database.
struct RecipeDatabaseFixture {
    explicit RecipeDatabaseFixture(const std::function<void(Database &)> &fill);
    ~RecipeDatabaseFixture();

    QTemporaryDir dir;
    Database db;
    std::unique_ptr<frmMain> main;
};

// One T for the whole run: made on first use, released by the benchmark main at the end.
template <typename T> T &SharedFixture()
{
    static T *fixture = [] {
        auto *f = new T;
        AtBenchmarkEnd([f] { delete f; });
        return f;
    }();
    return *fixture;
}
