#pragma once
// The one schema of the program's databases, compiled in, so tests and the export
// command can make a database without the build folder's files.
#include "platform/Database.h"

#include <QString>
#include <QStringList>

// The version of the main schema, kept in PRAGMA user_version. It counts the upgrade
// steps of SchemaUpgrade.cpp: a file of an older version is brought up to date at start-up.
constexpr int MainSchemaVersion = 1;

// The SQL text of the main database's schema (every table) and of a recipe exchange
// file's schema (derived from the main one: its recipe tables, the style given by STYLE_NAME).
QString MainSchemaSql();
QString ExchangeSchemaSql();

// The tables of each schema, in the order they are created.
QStringList MainSchemaTables();
QStringList ExchangeSchemaTables();

// Creates a new database file with the main schema and returns it open. Raises DbError
// when a file of that name exists already (nothing is changed then) or the schema fails
// (no file is left behind then).
Database CreateDatabaseFromSchema(const QString &path);
// The same for a recipe exchange file.
Database CreateExchangeFile(const QString &path);

// Applies a schema to an open, empty database (an in-memory one in tests) in one
// transaction: its tables and indexes, the NAME_KEY triggers and, for the main schema,
// its version. The text overload is the build's (it reads the schema file it is given).
void ApplyMainSchema(Database &db);
void ApplyMainSchema(Database &db, const QString &sql);
void ApplyExchangeSchema(Database &db);

// Gives every table that has a NAME_KEY column the two triggers that keep it NAMEKEY(NAME)
// on every insert and on every change of NAME (those already there are kept).
void AddNameKeyTriggers(Database &db);

// Raises AppError naming the first table of the main schema that is missing from db, or
// the first column missing from one of its tables: such a file is damaged, and reading it
// would fail (or, worse, read wrong values) command by command. Columns named in
// `notYetAdded` may be missing (a file of an older version, before its upgrade).
void CheckMainSchema(Database &db, const QStringList &notYetAdded = {});
