// A thousand damaged exchange files (bytes flipped, tables dropped or changed, values of
// the wrong type) through the import, seeded: nothing may crash, and the main database
// may only gain or replace whole recipes.
#include "ExchangeTestSupport.h"

#include "library/ExchangeCommands.h"
#include "library/ExchangeFile.h"

#include <QHash>
#include <QRandomGenerator>

namespace {

// There are six child tables, matching the rng.bounded(6) that picks one of them for %CHILD%.
const char *const kChildTables[] = {"RECIPE_ADJUNCTS", "RECIPE_GRAINS", "RECIPE_HOPS",
                                    "RECIPE_LOG",      "RECIPE_SALTS",  "RECIPE_SUGARS"};

// Changes made to a good file before its bytes are (sometimes) damaged too.
const char *const kChanges[] = {
    "DROP TABLE %CHILD%",
    "DROP TABLE RECIPES",
    "UPDATE RECIPES SET OG_DATA = 'strong'",
    "UPDATE RECIPES SET IBU_METHOD = 7",
    "UPDATE RECIPES SET BOTTLED = 'maybe'",
    "UPDATE RECIPES SET CREATED_WHEN = 'yesterday'",
    "UPDATE RECIPES SET STYLE_NAME = 42",
    "UPDATE RECIPES SET STYLE_NAME = X'00FF'",
    "UPDATE RECIPES SET FOLDER_ID = 1e300",
    "UPDATE RECIPES SET NOTES = X'DEADBEEF'",
    "UPDATE RECIPES SET NAME = ' ' || lower(NAME) || ' '",
    "UPDATE RECIPES SET NAME = '' WHERE ID = 1",
    "UPDATE RECIPE_HOPS SET ROW_ID = -1",
    "UPDATE RECIPE_HOPS SET ROW_ID = 'x'",
    "UPDATE RECIPE_HOPS SET HOP_FORM = 9",
    "UPDATE RECIPE_GRAINS SET GRAIN = NULL",
    "UPDATE RECIPE_GRAINS SET AMOUNT_DATA = 'lots'",
    "UPDATE RECIPE_LOG SET RECIPE_ID = 999",
    "INSERT INTO RECIPE_SALTS (RECIPE_ID, ROW_ID, NAME) VALUES (1, 99999, 'far')",
    "ALTER TABLE RECIPES ADD COLUMN EXTRA",
    "ALTER TABLE %CHILD% RENAME TO OLD_TABLE",
    "CREATE TABLE OTHER (A)",
    "CREATE VIEW V AS SELECT 1",
    "CREATE TRIGGER T AFTER DELETE ON RECIPES BEGIN SELECT 1; END",
    "DELETE FROM RECIPES",
};

class ExchangeFuzzTest : public ExchangeTest
{
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        // ResetTarget makes an in-memory main database and installs it as the main database before
        // any file is built.
        ResetTarget();
        const QString path = Path(QStringLiteral("base.mwr"));
        {
            Database file = CreateExchangeFile(path);
            Store(file, SampleRecipe(QStringLiteral("O'Brien's Stout"), QStringLiteral("Dry Stout")),
                  RecipeStore::Exchange);
            // The style names vary in case and trailing spaces, and House Ale has an empty style,
            // so the import meets styles it may not recognize.
            Store(file, SampleRecipe(QStringLiteral("Helles"), QStringLiteral("munich helles ")),
                  RecipeStore::Exchange);
            Store(file, SampleRecipe(QStringLiteral("Gose"), QStringLiteral("Gose")), RecipeStore::Exchange);
            Store(file, SampleRecipe(QStringLiteral("House Ale"), QStringLiteral("")), RecipeStore::Exchange);
        }
        // The bytes are captured after the scope above closes the file.
        base = FileBytes(path);
        // Changing a file through SQLite costs a few milliseconds: a pool of changed
        // files, each damaged anew on use, keeps the run short.
        QRandomGenerator rng(77);
        for (int i = 0; i < 80; ++i)
            changed.push_back(Changed(rng));
    }
    void TearDown() override
    {
        // The main database is cleared before the base TearDown, so it does not keep pointing at
        // the member target.
        SetMainDatabase(nullptr);
        ExchangeTest::TearDown();
    }

    // An in-memory main database holding one recipe whose name the file also has.
    void ResetTarget()
    {
        // A new in-memory database on each reset throws away everything earlier imports wrote.
        target = Database::openMemory();
        ApplyMainSchema(target);
        target.run(QStringLiteral("INSERT INTO STYLES (NAME) VALUES ('Munich Helles'), ('Dry Stout')"));
        // Trimmed and upper-cased, "HELLES" matches the file's "Helles", so imports keep meeting a
        // name conflict.
        Store(target, SampleRecipe(QStringLiteral("HELLES"), qint64(1), 1));
        SetMainDatabase(&target);
    }

    QByteArray Changed(QRandomGenerator &rng)
    {
        const QString path = Path(QStringLiteral("changed.mwr"));
        QFile::remove(path);
        WriteFile(path, base);
        {
            Database db = Database::openExisting(path);
            // Turning synchronous off skips the disk syncs, which keeps building the 80-file pool
            // fast.
            db.exec(QStringLiteral("PRAGMA synchronous = OFF"));
            // bounded(1, 3) yields 1 or 2, so each pooled file gets one or two changes.
            for (int n = rng.bounded(1, 3); n > 0; --n) {
                QString sql = QLatin1String(kChanges[rng.bounded(int(std::size(kChanges)))]);
                sql.replace(QStringLiteral("%CHILD%"), QLatin1String(kChildTables[rng.bounded(6)]));
                try {
                    // A failing change is ignored, for example dropping a child table that an
                    // earlier change already dropped.
                    db.exec(sql);
                } catch (const DbError &) {
                    // A change the file no longer allows (a table already dropped).
                }
            }
        }
        return FileBytes(path);
    }

    static QByteArray Damaged(QByteArray bytes, QRandomGenerator &rng)
    {
        // Each of the four cases is equally likely, and case 3 leaves the changed bytes undamaged.
        switch (rng.bounded(4)) {
        case 0:
            // Between 1 and 29 random byte positions get random values.
            for (int n = rng.bounded(1, 30); n > 0 && !bytes.isEmpty(); --n)
                bytes[rng.bounded(int(bytes.size()))] = char(rng.bounded(256));
            break;
        case 1:
            // The file is cut to any length from 0 up to its full size.
            bytes.truncate(rng.bounded(int(bytes.size()) + 1));
            break;
        case 2: {
            // One whole 4096-byte page is overwritten with random bytes; on page 0 the first 100
            // bytes (the header) are kept. For example, for a 20480-byte file with page 2 chosen,
            // bytes 8192 to 12287 are randomized.
            const int page = rng.bounded(qMax(1, int(bytes.size() / 4096)));
            for (int i = page * 4096 + (page == 0 ? 100 : 0); i < qMin(int(bytes.size()), (page + 1) * 4096); ++i)
                bytes[i] = char(rng.bounded(256));
            break;
        }
        default:
            break; // only the changes
        }
        return bytes;
    }

    struct Stored {
        QString Name;
        RecipeRecord Record;
    };
    // Recipes are keyed by name trimmed and upper-cased, the same folding applied to the written
    // names. Any recipe that cannot be read back is reported as a failure.
    QHash<QString, Stored> Snapshot()
    {
        QHash<QString, Stored> all;
        Statement s = target.query(QStringLiteral("SELECT ID, NAME FROM RECIPES"));
        while (s.next()) {
            std::optional<RecipeRecord> r;
            EXPECT_NO_THROW(r = ReadRecipeById(target, s.integer(0))) << s.text(1).toStdString();
            if (r)
                all.insert(s.text(1).trimmed().toUpper(), {s.text(1), Comparable(*r)});
        }
        return all;
    }

    QByteArray base;
    std::vector<QByteArray> changed;
    Database target;
};

TEST_F(ExchangeFuzzTest, DamagedFilesNeverCrashAndOnlyWholeRecipesArrive)
{
    QRandomGenerator rng(1859);
    int imported = 0, refused = 0;
    // The responder counts refusals. OK-only boxes get OK; other boxes get OK three times in four
    // and Cancel once in four.
    const MessageResponder previousBoxes = SetMessageResponder([&](const MessageRequest &r) {
        if (r.text.startsWith(QLatin1String("File not recognized.")))
            ++refused;
        return r.buttons() == vbOKOnly ? int(vbOK) : (rng.bounded(4) ? int(vbOK) : int(vbCancel));
    });
    int renames = 0;
    // For a name conflict, one of the four answers is picked at random; a rename uses a counter so
    // each new name is distinct. Any other modal dialog must be the styles notice, and it is
    // accepted.
    const auto previousModal = SetModalHandler([&](QDialog &d) {
        if (auto *conflict = qobject_cast<frmNameConflict *>(&d)) {
            switch (rng.bounded(4)) {
            case 0:
                conflict->cmdOverwrite->click();
                break;
            case 1:
                conflict->cmdSkip->click();
                break;
            case 2:
                conflict->cmdAbort->click();
                break;
            default:
                conflict->txtNewName->setText(QStringLiteral("Renamed %1").arg(++renames));
                conflict->cmdRename->click();
                break;
            }
        } else {
            EXPECT_TRUE(qobject_cast<frmStylesNotImported *>(&d)) << d.objectName().toStdString();
            d.accept();
        }
        return d.result();
    });

    ExchangeSteps steps;
    steps.ChooseRecipes = [&](Database &file, bool) -> std::optional<ExchangeChoice> {
        QStringList names = StoredRecipeNames(file);
        // One time in five, a name that is not in the file is inserted at a random position in the
        // selection.
        if (rng.bounded(5) == 0)
            names.insert(rng.bounded(int(names.size()) + 1), QStringLiteral("Not In The File"));
        return ExchangeChoice{names, false};
    };
    // The folder is chosen at random from 0 to 3.
    steps.ChooseFolder = [&] { return std::optional<int>(rng.bounded(4)); };

    for (int i = 0; i < 1000; ++i) {
        // Resetting every 20 iterations keeps the target small and brings back the HELLES
        // conflict.
        if (i % 20 == 0)
            ResetTarget();
        const QByteArray bytes =
            Damaged(rng.bounded(3) ? changed[size_t(rng.bounded(int(changed.size())))] : base, rng);
        // A new file each time: rewriting one file in place makes the file system flush it.
        const QString path = Path(QStringLiteral("fuzz%1.mwr").arg(i));
        WriteFile(path, bytes);
        const QHash<QString, Stored> before = Snapshot();
        const ImportOutcome outcome = ImportRecipeFile(path, steps);
        imported += int(outcome.Result.Written.size());
        // The import must never write to the file it reads.
        EXPECT_EQ(FileBytes(path), bytes) << "iteration " << i;
        QFile::remove(path);

        const QHash<QString, Stored> after = Snapshot();
        QSet<QString> written;
        for (const QString &name : outcome.Result.Written)
            written.insert(name.trimmed().toUpper());
        // Each recipe after the import must match its earlier name, header and rows, or else be
        // among the recipes written.
        for (auto it = after.begin(); it != after.end(); ++it) {
            const auto old = before.find(it.key());
            const bool unchanged = old != before.end() && old->Name == it->Name
                                   && old->Record.Header == it->Record.Header && old->Record.Rows == it->Record.Rows;
            EXPECT_TRUE(unchanged || written.contains(it.key())) << "iteration " << i << ": " << it->Name.toStdString();
        }
        // A recipe may vanish only if a recipe written under the same folded name replaced it.
        for (auto it = before.begin(); it != before.end(); ++it)
            EXPECT_TRUE(after.contains(it.key()) || written.contains(it.key()))
                << "iteration " << i << ": lost " << it->Name.toStdString();
        // No child row may be left without a recipe in RECIPES.
        for (const char *table : kChildTables)
            EXPECT_EQ(CountOf(target, QStringLiteral("SELECT count(*) FROM %1 WHERE RECIPE_ID NOT IN "
                                                     "(SELECT ID FROM RECIPES)")
                                          .arg(QLatin1String(table))),
                      0)
                << "iteration " << i << " " << table;
        // The loop stops at the first failing iteration so one fault does not flood the output.
        if (HasFailure())
            break;
    }
    SetMessageResponder(previousBoxes);
    SetModalHandler(previousModal);
    // The run exercised both sides.
    EXPECT_GT(imported, 100);
    EXPECT_GT(refused, 100);
}

} // namespace
