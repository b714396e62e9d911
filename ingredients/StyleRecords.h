#pragma once
// Storing a beer style (a row of STYLES) and keeping the recipe tree in step with it.
//
// A stored style keeps its ID: an edit updates the row in place, so recipes keep their
// style. Each store is one transaction together with the touches of the style folders it
// affects; the recipe tree and the open recipe windows follow only after the commit
// (FollowStyleChange). Names are unique without regard to case; the editor checks that
// before it stores, and the table's name key refuses what slips through.
#include <QString>

#include <array>
#include <optional>

class Database;

// The twelve range columns, Low then High of each range.
inline const std::array<QString, 12> StyleRangeColumns = {
    QStringLiteral("OG_LO"),  QStringLiteral("OG_HI"),  QStringLiteral("FG_LO"),    QStringLiteral("FG_HI"),
    QStringLiteral("ABV_LO"), QStringLiteral("ABV_HI"), QStringLiteral("COLOR_LO"), QStringLiteral("COLOR_HI"),
    QStringLiteral("IBU_LO"), QStringLiteral("IBU_HI"), QStringLiteral("CO2_LO"),   QStringLiteral("CO2_HI"),
};

struct StyleRecord {
    QString Name; // trimmed, not blank
    int FolderID = 0;
    QString Descr; // as typed; stored '' when empty
    std::optional<int> Type;
    std::optional<QString> WaterProfile;            // trimmed; none when blank
    std::array<std::optional<double>, 12> Ranges{}; // by StyleRangeColumns; each end on its own
};

// What a store did, for the tree steps after the commit.
struct StyleChange {
    int ID = -1;
    bool Renamed = false; // the stored name changed, letter case included
    bool Updated = false; // a stored row was changed in place (not inserted)
};

// Stores the style over the row stored under loadedName, keeping its ID; when no row has
// that name any more, inserts it as a new style. A style that moved to another folder
// touches both folders, a renamed one its folder.
StyleChange UpdateStyle(Database &db, const QString &loadedName, const StyleRecord &style);
// Stores a new style and touches its folder.
StyleChange InsertStyle(Database &db, const StyleRecord &style);

// After the commit: the style's two nodes in gTree carry its name and sit under "All
// Styles" and under its folder (added when missing); a rename, or else any other change
// of a stored style, is announced to the open recipe windows, so the ranges they show
// are the stored ones. Raises AppError when gTree lacks "All Styles" or the folder.
void FollowStyleChange(const StyleChange &change, const StyleRecord &style);
