#pragma once
// The common ground of the ingredient window tests: a main database (empty with the
// program's schema, or a copy of the shipped one) and a way to drive the modal windows.
#include "RecordingBroadcasts.h"
#include "ScriptedMessages.h"

#include "core/MainDatabase.h"
#include "ingredients/IngredientServices.h"
#include "library/MWTree.h"
#include "platform/Database.h"
#include "platform/Schema.h"
#include "platform/SystemServices.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

class IngredientTest : public ::testing::Test
{
protected:
    IngredientTest()
    {
        db = Database::openMemory();
        ApplyMainSchema(db);
        SetMainDatabase(&db);
    }
    ~IngredientTest() override
    {
        DestroyRecipeTree();
        SetBroadcasts(nullptr);
        SetMainDatabase(nullptr);
    }

    // gTree from the main database as it is now; dropped with the fixture.
    static void LoadRecipeTree() { CreateRecipeTree(); }
    // From now on the library's notices to the main window are kept in `notices`.
    void ListenToTheLibrary() { SetBroadcasts(&notices); }

    // A copy of the shipped Maltwright.db becomes the main database.
    void UseShippedDatabase()
    {
        ASSERT_TRUE(dir.isValid());
        const QString copy = dir.filePath(QStringLiteral("Maltwright.db"));
        ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/Maltwright.db"), copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        db = Database::openExisting(copy);
        SetMainDatabase(&db);
    }

    template <typename... A> QVariant Value(const QString &sql, const A &...args) { return db.scalar(sql, args...); }

    QTemporaryDir dir;
    Database db;
    RecordingBroadcasts notices;
};

// Answers the modal windows opened while it lives: each is shown and handed to `drive`,
// which works it as a user would and closes it. A window left open fails the test.
class ModalDriver
{
public:
    explicit ModalDriver(std::function<void(QDialog &)> drive)
    {
        m_previous = SetModalHandler([this, drive](QDialog &dialog) {
            ++m_shown;
            dialog.show();
            drive(dialog);
            if (dialog.isVisible()) {
                ADD_FAILURE() << "modal window left open: " << dialog.objectName().toStdString();
                dialog.hide();
            }
            return dialog.result();
        });
    }
    ~ModalDriver() { SetModalHandler(m_previous); }
    ModalDriver(const ModalDriver &) = delete;
    ModalDriver &operator=(const ModalDriver &) = delete;

    int Shown() const { return m_shown; }

private:
    std::function<int(QDialog &)> m_previous;
    int m_shown = 0;
};

// Records the help pages asked for while it lives, each as "window/context".
class HelpRecorder
{
public:
    HelpRecorder()
    {
        m_previous = SetIngredientHelpHook(
            [this](const QString &window, const QString &context) { asked << window + QLatin1Char('/') + context; });
    }
    ~HelpRecorder() { SetIngredientHelpHook(m_previous); }
    HelpRecorder(const HelpRecorder &) = delete;
    HelpRecorder &operator=(const HelpRecorder &) = delete;

    // Presses F1 in a widget of a shown window, as the user would with that window active.
    static void PressF1(QWidget *target)
    {
        QWidget *window = target->window();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(target, Qt::Key_F1);
    }

    QStringList asked;

private:
    HelpHook m_previous;
};
