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
// and a user database of its own in dir, and shown; db is the main database it opened.
struct StartedProgram {
    StartedProgram();
    ~StartedProgram();

    QTemporaryDir dir;
    std::unique_ptr<frmMain> main;
    Database *db = nullptr;
};

// A database file made from the schema and filled in one transaction, with a hidden main
// window that uses it as the program's main database.
struct RecipeDatabaseFixture {
    explicit RecipeDatabaseFixture(const std::function<void(Database &)> &fill);
    ~RecipeDatabaseFixture();

    QTemporaryDir dir;
    Database db;
    std::unique_ptr<frmMain> main;
};

// What the program's parts reach program-wide: the main window (and through it the
// settings, the documents' host, the library's broadcasts, the ingredient windows), the
// main database and the recipe tree. Between benchmarks none is registered, whatever ran
// before and in whatever order a filter picks them: a benchmark registers what it works
// with for its run through one of these, and it is all gone again at its end.
class Registered
{
public:
    // main and db (either may be null); the recipe tree loaded from db where tree is set.
    Registered(frmMain *main, Database *db, bool tree = false);
    // The fixture's main window and database, without a recipe tree, as it was made.
    explicit Registered(RecipeDatabaseFixture &fixture);
    // The program's main window, database and recipe tree, its own settings file again,
    // and its main window made the active one, as it is when the brewer works in it.
    explicit Registered(StartedProgram &program);
    ~Registered();
    Registered(const Registered &) = delete;
    Registered &operator=(const Registered &) = delete;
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
