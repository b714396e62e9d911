// Makes a large recipe library for the start-up comparison and for trying the program
// with many recipes: the user's database from the template (as a first start does),
// with the given number of recipes spread over the given number of recipe folders and
// over the shipped styles (bench/seed/LibraryRecipes.h).
//
//   mw_seed_library <template Maltwright.db> <user Maltwright.db> <recipes> [folders]
#include "LibraryRecipes.h"
#include "platform/AppError.h"
#include "platform/UserDatabase.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool okRecipes = false, okFolders = true;
    const int recipes = args.size() >= 4 ? args.at(3).toInt(&okRecipes) : 0;
    const int folders = args.size() >= 5 ? args.at(4).toInt(&okFolders) : 0;
    if (args.size() < 4 || args.size() > 5 || !okRecipes || !okFolders || recipes < 0 || folders < 0) {
        std::fputs("usage: mw_seed_library <template Maltwright.db> <user Maltwright.db> <recipes> [folders]\n",
                   stderr);
        return 2;
    }
    try {
        Database db = OpenUserDatabase(args.at(1), args.at(2));
        LibrarySeed::AddLibrary(db, recipes, folders);
    } catch (const AppError &e) {
        std::fprintf(stderr, "mw_seed_library: %s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
