// A one-recipe report and a recipe sheet printed to PDF, in an empty folder and in a folder
// of 100,000 files: a file written in place looks up its working names, never lists the
// folder, so the two should take about as long.
#include "BenchSupport.h"
#include "platform/Database.h"
#include "platform/Schema.h"
#include "printing/RecipeSheet.h"
#include "printing/ReportFile.h"
#include "shell/frmMain.h"
#include "tests/printing/SheetRecipeFill.h"
#include "tests/support/documents/DocumentAccess.h"

#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A new folder holding that many empty files beside what the benchmark writes.
std::unique_ptr<QTemporaryDir> FolderOf(int files, benchmark::State &state)
{
    // Held by unique_ptr so the folder and its files are removed when the benchmark returns.
    auto dir = std::make_unique<QTemporaryDir>();
    const QByteArray folder = QFile::encodeName(dir->path());
    for (int i = 0; i < files; ++i) {
        // O_EXCL fails on an existing name; each index gives a distinct name in a new folder. On
        // the first failure the run is marked skipped and the folder comes back partly filled.
        const int fd = ::open((folder + "/file " + QByteArray::number(i)).constData(),
                              O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0) {
            state.SkipWithError("the folder could not be filled");
            break;
        }
        ::close(fd);
    }
    return dir;
}

} // namespace

static void BM_OneRecipeReportInAFolderOfFiles(benchmark::State &state)
{
    // range(0) is 0 or 100000, as registered below.
    const auto dir = FolderOf(int(state.range(0)), state);
    // An in-memory database, so the only file the run writes is the report in the folder.
    Database db = Database::openMemory();
    ApplyMainSchema(db);
    db.run(QStringLiteral("INSERT INTO STYLES (NAME) VALUES ('American Pale Ale')"));
    // STYLE_ID 1 is the style inserted just before, the first row of an empty table.
    db.run(QStringLiteral("INSERT INTO RECIPES (NAME, STYLE_ID, OG_DATA, FG_DATA, BG_DATA, ABV, COLOR, IBU, CO2_VOLS, "
                          "BV, BV_DATA, TV, TV_DATA, NOTES) VALUES ('Pale Ale', 1, 1.052, 1.012, 1.044, '5.2% abv', "
                          "'8 SRM (20 HCU)', '38', '2.45 volumes', '6.5 gal', 6.5, '5 gal', 5.0, 'Mash at 152 F.')"));
    const QString path = dir->filePath(QStringLiteral("report.htm"));
    for (auto _ : state) {
        // Each iteration writes to the same path, so from the second on the report file already
        // exists and is replaced.
        if (!WriteReportFile(db, path, 1, {QStringLiteral("Pale Ale")}, ReportUnits()))
            state.SkipWithError("the report was not written");
    }
}
BENCHMARK(BM_OneRecipeReportInAFolderOfFiles)
    ->Arg(0)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

static void BM_PdfInAFolderOfFiles(benchmark::State &state)
{
    const auto dir = FolderOf(int(state.range(0)), state);
    // Declared before registered and doc, so destruction frees doc, then unregisters, then frees
    // the window.
    auto main = std::make_unique<frmMain>();
    // Only the main window is registered: no database and no recipe tree.
    const Registered registered(main.get(), nullptr);
    auto doc = std::make_unique<frmDocument>();
    FillSheetRecipe(*doc);
    QPrinter printer(QPrinter::HighResolution);
    // PDF output goes to a file inside the filled folder, which is what the folder size is meant
    // to affect.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir->filePath(QStringLiteral("sheet.pdf")));
    // Letter portrait with quarter-inch margins, set once outside the timed loop.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                      QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch));
    for (auto _ : state) {
        // The same printer and output file are reused each iteration, so later prints replace the
        // PDF.
        if (!PrintRecipeSheet(doc.get(), printer))
            state.SkipWithError("the sheet did not print");
    }
}
BENCHMARK(BM_PdfInAFolderOfFiles)
    ->Arg(0)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
