// Makes a large recipe library for the start-up comparison and for trying the program
// with many recipes: the user's database from the template (as a first start does),
// with the given number of recipes spread over the given number of recipe folders and
// over the shipped styles (bench/seed/LibraryRecipes.h). With --exchange it writes an
// exchange file of that many recipes instead (for trying an import).
//
//   mw_seed_library <template Maltwright.db> <user Maltwright.db> <recipes> [folders]
//   mw_seed_library --exchange <template Maltwright.db> <file.mwr> <recipes>
#include "LibraryRecipes.h"
#include "library/ExchangeCommands.h"
#include "library/ExchangeFile.h"
#include "platform/AppError.h"
#include "platform/UserDatabase.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

int Usage()
{
    std::fputs("usage: mw_seed_library <template Maltwright.db> <user Maltwright.db> <recipes> [folders]\n"
               "       mw_seed_library --exchange <template Maltwright.db> <file.mwr> <recipes>\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // The export shows its progress in a window: it needs a (hidden) one.
    const bool exchange = argc > 1 && std::strcmp(argv[1], "--exchange") == 0;
    if (exchange && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app =
        exchange ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QStringList args = QCoreApplication::arguments();
    if (exchange)
        args.removeAt(1);
    bool okRecipes = false, okFolders = true;
    const int recipes = args.size() >= 4 ? args.at(3).toInt(&okRecipes) : 0;
    const int folders = args.size() >= 5 ? args.at(4).toInt(&okFolders) : 0;
    if (args.size() < 4 || args.size() > (exchange ? 4 : 5) || !okRecipes || !okFolders || recipes < 0 || folders < 0)
        return Usage();
    try {
        if (!exchange) {
            Database db = OpenUserDatabase(args.at(1), args.at(2));
            LibrarySeed::AddLibrary(db, recipes, folders);
            return 0;
        }
        const QTemporaryDir dir;
        Database db = OpenUserDatabase(args.at(1), dir.filePath(QStringLiteral("Maltwright.db")));
        LibrarySeed::AddLibrary(db, recipes, 0);
        ExportRecipesToFile(db, StoredRecipeNames(db), args.at(2), false);
    } catch (const AppError &e) {
        std::fprintf(stderr, "mw_seed_library: %s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
