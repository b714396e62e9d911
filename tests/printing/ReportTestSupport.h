#pragma once
// Stored recipes for the report tests, and report options reset between tests.
#include "QStringPrinter.h"
#include "TestFiles.h"

#include "platform/Database.h"
#include "printing/ReportFormat.h"
#include "printing/ReportText.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using RecipeFields = std::initializer_list<std::pair<const char *, QVariant>>;

class ReportTest : public ::testing::Test
{
protected:
    // A fresh database with the style "American Pale Ale" (ID 1) and no saved report options.
    ReportTest();
    ~ReportTest() override;

    // Stores a recipe with the given RECIPES columns.
    void AddRecipe(const QString &name, RecipeFields fields);
    // "Pale Ale" of the style above: gravities 1.048 / 1.012 / 1.040, 4.7% abv, 6.5 gal
    // boil, 5 gal total, 4.5 gal final volume, carbonation and two lines of notes.
    void AddPaleAle(const QString &name = QStringLiteral("Pale Ale"));
    // The report of names written to memory.
    QString Report(int type, const QStringList &names, const ReportFormat &format, const ReportUnits &units = {});
    QString Report(int type, const QStringList &names) { return Report(type, names, LoadReportFormat(type)); }
    // What a text report of "Pale Ale" written to path, appended to or replaced, said, box
    // after box; "(written)" where it was written.
    QString ReportTold(const QString &path, bool append);
    // What an export of "Pale Ale" to path, appending or replacing, said: "(written)", or its
    // refusal.
    QString ExportTold(const QString &path, bool append);

    Database db;
};

// Removes the saved options of every report type.
void ClearReportOptions();
