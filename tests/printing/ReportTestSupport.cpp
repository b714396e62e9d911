/*
 * Provides the shared fixture and helpers for the report tests. Each ReportTest starts from an
 * in-memory database with the main schema and one style, and clears every report type's stored
 * options before and after. AddRecipe builds one parameterised insert from a column and value
 * list, and AddPaleAle fills it with a standard recipe. Report runs ReportWriter into a memory
 * buffer. ReportTold and ExportTold run the file-writing paths and return what the user was told.
 */
#include "ReportTestSupport.h"

#include "core/SettingsStore.h"
#include "library/ExchangeCommands.h"
#include "platform/AppError.h"
#include "platform/MessageBox.h"
#include "platform/Schema.h"
#include "printing/ReportFile.h"
#include "printing/ReportWriter.h"

#include <QBuffer>
#include <QSettings>

void ClearReportOptions()
{
    // remove with an empty key clears every entry under the opened key. A type whose key does not
    // open is skipped.
    for (int type : {rtText, rtHTML, rtRTF})
        if (auto settings = OpenSettingsKey(ReportOptionsSection(type), SettingsRoot::CurrentUser))
            settings->remove(QString());
}

ReportTest::ReportTest() : db(Database::openMemory())
{
    ApplyMainSchema(db);
    // This is the first style row, which AddPaleAle refers to as STYLE_ID 1.
    db.run(QStringLiteral("INSERT INTO STYLES (NAME) VALUES (?1)"), QStringLiteral("American Pale Ale"));
    ClearReportOptions();
}

ReportTest::~ReportTest()
{
    ClearReportOptions();
}

void ReportTest::AddRecipe(const QString &name, RecipeFields fields)
{
    QStringList columns{QStringLiteral("NAME")}, marks{QStringLiteral("?1")};
    // Each mark is numbered from the list size before it is appended, plus one. For two fields A
    // and B this gives columns NAME,A,B and marks ?1,?2,?3.
    for (const auto &field : fields) {
        columns << QLatin1String(field.first);
        marks << QStringLiteral("?%1").arg(marks.size() + 1);
    }
    Statement insert = db.prepare(QStringLiteral("INSERT INTO RECIPES (%1) VALUES (%2)")
                                      .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    insert.bind(1, name);
    // Bind indices start after the name's 1 and follow the same list order as the columns.
    int i = 1;
    for (const auto &field : fields)
        insert.bind(++i, field.second);
    insert.run();
}

void ReportTest::AddPaleAle(const QString &name)
{
    AddRecipe(name, {{"STYLE_ID", 1},
                     {"OG_DATA", 1.048},
                     {"FG_DATA", 1.012},
                     {"BG_DATA", 1.040},
                     {"ABV", "4.7% abv"},
                     {"COLOR", "8 SRM (20 HCU)"},
                     {"IBU", "35"},
                     {"CO2_VOLS", "2.45 volumes"},
                     {"BV", "6.5 gal"},
                     {"BV_DATA", 6.5},
                     {"TV", "5 gal"},
                     {"TV_DATA", 5.0},
                     {"FV", "4.5 gal"},
                     {"FV_DATA", 4.5},
                     {"NOTES", QStringLiteral("Mash at 152° F & rest <1 hour>.\r\nDry hop for 3 days.")}});
}

QString ReportTest::Report(int type, const QStringList &names, const ReportFormat &format, const ReportUnits &units)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ReportWriter(buffer, type, format, units).WriteRecipeReports(db, names);
    return QString::fromUtf8(buffer.data());
}

QString ReportTest::ReportTold(const QString &path, bool append)
{
    ReportFormat format = LoadReportFormat(rtText);
    // WriteReportFile takes no format, so the append flag reaches it through the stored text
    // options.
    format.Append = append;
    SaveReportFormat(rtText, format);
    QStringList told;
    // Every box shown is recorded and answered OK, and the previous responder is put back after
    // the write.
    const MessageResponder previous = SetMessageResponder([&](const MessageRequest &box) {
        told << box.text;
        return vbOK;
    });
    const bool written = WriteReportFile(db, path, rtText, {QStringLiteral("Pale Ale")}, ReportUnits());
    SetMessageResponder(previous);
    return written ? QStringLiteral("(written)") : told.join(QLatin1Char('\n'));
}

QString ReportTest::ExportTold(const QString &path, bool append)
{
    try {
        if (ExportRecipesToFile(db, {QStringLiteral("Pale Ale")}, path, append).Failed)
            return QStringLiteral("(the transfer failed)");
    } catch (const AppError &e) {
        return e.description();
    }
    return QStringLiteral("(written)");
}
