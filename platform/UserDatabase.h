#pragma once
// The user's recipe database. The Maltwright.db shipped beside the program is only a
// template: the program works on the user's own copy in the per-user data folder, so a
// build or an update, which replaces the template, never touches anybody's recipes.
#include "platform/Database.h"

// The user's data folder: <data home>/Quellmoor/Maltwright, the data home being
// XDG_DATA_HOME or ~/.local/share. Empty when the platform names no data home.
QString UserDataFolder();
// The user's database in that folder: Maltwright.db.
QString UserDatabasePath();

// Opens the user's database at userPath for this process alone. When that file does not
// exist, the template at templatePath is copied there first: completely, under a
// temporary name in the same folder, checked, and only then renamed, so a half or
// damaged copy never becomes the user's database. An older schema is brought up to date
// in one transaction (SchemaUpgrade.h), and every table and column is checked.
//
// Raises AppError when neither file exists, the copy fails, or the database is damaged,
// held by another process or from a newer program; the user's file, if there is one, is
// then as it was.
Database OpenUserDatabase(const QString &templatePath, const QString &userPath);
