// Pasting a 200-row x 4-column block (grain, amount, PPG, points) from the clipboard into
// the grain grid: every target cell checked first, then written with its grain look-up,
// row figures, totals, gravity and colour, as one undo step. Aim: under 50 ms.
#include "BenchSupport.h"

#include "platform/FlexGrid.h"
#include "shell/frmMain.h"
#include "tests/support/documents/DocumentAccess.h"
#include "tests/support/documents/DocumentFill.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTabWidget>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 200;

struct PasteFixture : RecipeDatabaseFixture {
    PasteFixture()
        : RecipeDatabaseFixture([](Database &db) {
              db.exec(QStringLiteral("INSERT INTO GRAINS (GRAIN, NAME, PPG_LO, PPG_HI, COLOR_LO, COLOR_HI) VALUES "
                                     "(1, '2-Row Pale Malt', 36, 37, 1.5, 2.2), (1, 'Munich Malt', 35, 36, 8, 10)"));
          })
    {
        // A window of its own, shown, with the main window as its host and clipboard.
        doc = std::make_unique<frmDocument>();
        SetField(Inside(doc)->txtTotalVol, Inside(doc)->TotalVolText, Inside(doc)->TotalVolValue,
                 QStringLiteral("5 gal"), 5.0);
        for (int i = 0; i < kRows; ++i)
            InsertDataRow(Inside(doc)->gridGrain, 1);
        doc->show();
        QApplication::setActiveWindow(doc.get());
        Inside(doc)->SSTab1->setCurrentIndex(1);
        Inside(doc)->gridGrain->setFocus();
        QApplication::processEvents();
        // Two blocks that differ in every cell, so that each paste changes all of them.
        for (int b = 0; b < 2; ++b) {
            QStringList rows;
            for (int i = 0; i < kRows; ++i)
                rows << QStringLiteral("%1\t%2 lb\t%3\t%4")
                            .arg(b == 0 ? QStringLiteral("2-Row Pale Malt") : QStringLiteral("Munich Malt"))
                            .arg(1 + (i + b) % 9)
                            .arg(30 + b)
                            .arg(i);
            blocks[b] = rows.join(QLatin1Char('\r'));
        }
    }

    ~PasteFixture()
    {
        const Registered registered(*this);
        doc.reset();
    }

    // The window shown in front again, the keys in its grain grid.
    bool InFront()
    {
        doc->activateWindow();
        Inside(doc)->gridGrain->setFocus();
        for (int i = 0; i < 100 && QApplication::focusWidget() != Inside(doc)->gridGrain; ++i)
            RunUntilIdle();
        return QApplication::focusWidget() == Inside(doc)->gridGrain;
    }

    std::unique_ptr<frmDocument> doc;
    QString blocks[2];
};

void BM_PasteGrainBlock200x4(benchmark::State &state)
{
    PasteFixture &f = SharedFixture<PasteFixture>();
    const Registered registered(f);
    if (!f.InFront()) {
        state.SkipWithError("the grain grid has no focus");
        return;
    }
    int b = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QGuiApplication::clipboard()->setText(f.blocks[b]);
        Inside(f.doc)->gridGrain->Select(1, 0, 1, 0);
        state.ResumeTiming();
        f.doc->Paste();
        b = 1 - b;
    }
    if (Inside(f.doc)->gridGrain->TextMatrix(kRows, 3).isEmpty() || Inside(f.doc)->txtOG->text().isEmpty())
        state.SkipWithError("the paste did not reach the figures");
    state.SetItemsProcessed(state.iterations() * kRows * 4);
}
BENCHMARK(BM_PasteGrainBlock200x4)->Unit(benchmark::kMillisecond);

} // namespace
