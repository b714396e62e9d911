#pragma once
// The one schema of the program's databases, compiled in, so tests and the export
// command can make a database without the build folder's files.
#include "platform/Database.h"

#include <QString>
#include <QStringList>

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

// Applies a schema to an open, empty database (an in-memory one in tests) in one transaction.
void ApplyMainSchema(Database &db);
void ApplyExchangeSchema(Database &db);
