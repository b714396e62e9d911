#pragma once
// Another program changing an exchange file through SQLite: the sqlite3 shell, run on the
// file in a process of its own and fed statements through its input. Run returns once the
// shell has run them, as it then prints a mark, so a test knows where the shell stands
// without a clock; the shell then waits for more, holding whatever locks its statements
// took, as a program stopped there would.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <utility>

#include <fcntl.h>

#include <sys/wait.h>
#include <unistd.h>

class SqliteShell
{
public:
    explicit SqliteShell(const QString &file)
    {
        const QByteArray path = QFile::encodeName(file);
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipes for the sqlite3 shell";
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::dup2(out[1], 2);
            ::execlp("sqlite3", "sqlite3", "-batch", path.constData(), static_cast<char *>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        m_in = in[1];
        m_out = out[0];
    }
    ~SqliteShell()
    {
        Quit();
        if (m_out >= 0)
            ::close(m_out);
    }
    SqliteShell(const SqliteShell &) = delete;
    SqliteShell &operator=(const SqliteShell &) = delete;

    // Runs sql (statements, each ended by ';') and returns what the shell printed for it,
    // its errors among it.
    QByteArray Run(const QByteArray &sql)
    {
        static const QByteArray mark = "mw-shell-done\n";
        const QByteArray input = sql + "\nSELECT '" + mark.trimmed() + "';\n";
        std::signal(SIGPIPE, SIG_IGN);
        if (m_in < 0 || ::write(m_in, input.constData(), size_t(input.size())) != ssize_t(input.size())) {
            ADD_FAILURE() << "the sqlite3 shell took no input";
            return {};
        }
        QByteArray printed;
        while (!printed.endsWith(mark)) {
            char buffer[4096];
            const ssize_t got = ::read(m_out, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                ADD_FAILURE() << "the sqlite3 shell ended: " << printed.toStdString();
                return printed;
            }
            printed.append(buffer, got);
        }
        printed.chop(mark.size());
        return printed;
    }

    // Ends the shell as a program quits, undoing a transaction it left open: in WAL mode the
    // last connection to quit puts the log into the file and removes the log and shared memory.
    void Quit()
    {
        if (m_in >= 0)
            ::close(std::exchange(m_in, -1));
        Wait();
    }

    // Kills the shell where it stands, as a crash would: what it wrote stays on the disk,
    // its locks go.
    void Kill()
    {
        if (m_pid > 0)
            ::kill(m_pid, SIGKILL);
        Wait();
    }

private:
    void Wait()
    {
        int status = 0;
        if (m_pid > 0)
            while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
            }
        m_pid = -1;
    }

    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
};

// A recipe "Other" added, as a program changing the file adds it.
inline const QByteArray kAddOther = "INSERT INTO RECIPES (NAME) VALUES ('Other');";
// The same, left unfinished with its pages spilled: a cache of one page writes the change
// into the file (rollback mode, under the program's exclusive lock, which it holds until
// the change ends) or into the log (WAL mode, uncommitted) before it commits.
inline const QByteArray kSpilledChange = "PRAGMA cache_size = 1; BEGIN; " + kAddOther
                                         + "UPDATE RECIPES SET NOTES = hex(zeroblob(200000)) WHERE NAME = 'Other';";

// A change committed to the log and not yet put into the file (WAL mode): the shell killed
// then leaves it there, as a program killed after its commit does.
inline const QByteArray kCommittedToTheLog = "PRAGMA wal_autocheckpoint = 0; " + kAddOther;
// A change in WAL mode by a program that keeps its log as it ends: the log stays beside the
// file, every frame of it put into the file.
inline const QByteArray kKeptLog = ".filectrl persist_wal 1\nUPDATE RECIPES SET NOTES = 'kept';";

// The file at path made anew by make, with nothing of SQLite's beside it; in WAL mode where
// wal is set, as any SQLite tool switches it (the shell that switched it has ended, its log
// and shared memory gone with it).
template <typename Make> void MakeAnew(const QString &path, bool wal, Make make)
{
    for (const char *beside : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(beside));
    make();
    if (wal) {
        SqliteShell shell(path);
        EXPECT_EQ(shell.Run("PRAGMA journal_mode = WAL;"), QByteArray("wal\n"));
    }
}
