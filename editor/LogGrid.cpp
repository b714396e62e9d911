// The brew-log grid: the yeast list of a "Pitched Yeast" row, the finished gravity from
// a pitched yeast's attenuation, and the calendar that writes a date into a date cell.
#include "editor/DocumentInside.h"

#include "core/Scales.h"
#include "editor/GridColumns.h"
#include "editor/GridFollowUps.h"
#include "editor/RecipeCalc.h"
#include "editor/RecipeGridSupport.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/MessageBox.h"
#include "platform/NumberText.h"
#include "platform/SystemServices.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include <algorithm>
#include <optional>

// The calendar's range, as the brew log's calendar always had it.
const QDate FirstCalendarDate(1753, 1, 1);
const QDate LastCalendarDate(9999, 12, 31);

bool IsPitchedYeastRow(const FlexGrid *grid, int Row)
{
    return grid->TextMatrix(Row, LogCol::Action).trimmed().toUpper() == QStringLiteral("PITCHED YEAST");
}

namespace {

// The system's short date format, with the year in full so that a date reads back as
// the same year.
QString ShortDateFormat()
{
    QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

// A cell's text as a date: the short or long date of the system or ISO 8601; invalid when none.
QDate DateOf(const QString &text)
{
    const QString t = text.trimmed();
    const QLocale locale = QLocale::system();
    for (const QDate &date : {locale.toDate(t, ShortDateFormat()), locale.toDate(t, QLocale::ShortFormat),
                              locale.toDate(t, QLocale::LongFormat), QDate::fromString(t, Qt::ISODate)}) {
        if (date.isValid())
            return date;
    }
    return QDate();
}

// Esc in the calendar closes it without a change.
class CalendarKeys : public QObject
{
public:
    explicit CalendarKeys(frmDocument &doc) : QObject(Inside(doc).MonthView1), m_doc(doc) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape
            || !Inside(m_doc).MonthView1->isVisible())
            return false;
        Inside(m_doc).MonthView1->hide();
        Inside(m_doc).gridLog->setFocus();
        return true;
    }

private:
    frmDocument &m_doc;
};

} // namespace

QString PitchedYeastList(frmDocument &doc, int Row)
{
    if (!IsPitchedYeastRow(Inside(doc).gridLog, Row))
        return QString();
    QString list;
    RunLookup(doc, [&](Database &db) {
        // The yeasts of the style's type; all of them for no style or a style without one.
        const QVariant type = db.scalar(QStringLiteral("SELECT TYPE FROM STYLES WHERE NAME_KEY = NAMEKEY(?1)"),
                                        Inside(doc).cmbStyle->currentText());
        Statement yeasts =
            type.isValid() && !type.isNull()
                ? db.query(QStringLiteral("SELECT NAME, DESCR FROM YEAST WHERE TYPE = ?1 ORDER BY 1"), type)
                : db.query(QStringLiteral("SELECT NAME, DESCR FROM YEAST ORDER BY 1"));
        while (yeasts.next())
            list += QLatin1Char('|') + yeasts.text(0) + QStringLiteral(" - ") + yeasts.text(1);
    });
    return list;
}

void frmDocument::ConnectLogCalendar()
{
    MonthView1->setDateRange(FirstCalendarDate, LastCalendarDate);
    MonthView1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    const ErrorBox failed = EditErrorBox(*this);
    connect(MonthView1, &QCalendarWidget::clicked, this,
            Guarded(failed, [this](const QDate &date) { MonthView1_DateClick(date); }));
    connect(MonthView1, &QCalendarWidget::activated, this,
            Guarded(failed, [this](const QDate &date) { MonthView1_DateClick(date); }));
    auto *keys = new CalendarKeys(*this);
    MonthView1->installEventFilter(keys);
    for (QWidget *part : MonthView1->findChildren<QWidget *>())
        part->installEventFilter(keys);
    // Clicking anywhere else closes it without a change.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (MonthView1->isVisible() && now && now != MonthView1 && !MonthView1->isAncestorOf(now))
            MonthView1->hide();
    });
}

void frmDocument::ShowLogCalendar()
{
    FlexGrid *grid = gridLog;
    // The editor the double-click opened gives way to the calendar.
    grid->CancelEdit();
    const int w = MonthView1->width();
    const int h = MonthView1->height();
    int x = grid->ColPos(grid->Col());
    if (x + w > grid->width())
        x = grid->width() - w;
    int y = grid->RowPos(grid->Row()) + grid->RowHeight(grid->Row());
    if (y + h > grid->height())
        y = grid->height() - h;
    MonthView1->move(grid->x() + std::max(x, 0), grid->y() + std::max(y, 0));

    const QDate today = Now().date();
    QDate date = DateOf(grid->TextMatrix(grid->Row(), grid->Col()));
    if (date.isValid() && (date < FirstCalendarDate || date > LastCalendarDate)) {
        MsgBox(QStringLiteral("The date ") + grid->TextMatrix(grid->Row(), grid->Col()).trimmed()
                   + QStringLiteral(" is outside the calendar's range; the calendar shows today's date."),
               vbOKOnly + vbInformation, QStringLiteral("Brew Log"), this);
        date = QDate();
    }
    MonthView1->setSelectedDate(date.isValid() ? date : today);
    MonthView1->show();
    MonthView1->raise();
    MonthView1->setFocus();
}

void frmDocument::MonthView1_DateClick(const QDate &date)
{
    FlexGrid *grid = gridLog;
    const int row = grid->Row();
    const int col = grid->Col();
    MonthView1->hide();
    grid->setFocus();
    grid->SetLeftCol(0);
    if (col != LogCol::Date || row < grid->FixedRows() || row >= grid->Rows())
        return;
    // One "Selection" step.
    const CompoundEditScope pick(*this, ectSelection);
    const QString kept = grid->TextMatrix(row, col);
    grid->SetTextMatrix(row, col, QLocale::system().toString(date, ShortDateFormat()));
    EditStartText = kept;
    Grid_AfterEdit(grid, row, col);
}

FollowUpResult LogFollowUp(frmDocument &doc, int Row, int Col, const CellChange &change)
{
    FlexGrid *grid = Inside(doc).gridLog;
    if (Col == LogCol::Notes && IsPitchedYeastRow(grid, Row)) {
        // The notes hold "name - description"; the name alone is looked up.
        QString name = grid->TextMatrix(Row, LogCol::Notes).trimmed();
        const int dash = name.indexOf(QStringLiteral(" - "));
        if (dash >= 0)
            name.truncate(dash);
        std::optional<double> attenuation;
        RunLookup(doc, [&](Database &db) {
            Statement yeast =
                db.query(QStringLiteral("SELECT NAME, (AA_LO+AA_HI)/2 FROM YEAST WHERE NAME_KEY = NAMEKEY(?1)"), name);
            if (yeast.next() && !yeast.isNull(1))
                attenuation = yeast.real(1);
        });
        if (attenuation && !Inside(doc).txtOG->text().isEmpty()) {
            const double plato = SGToPlato(Inside(doc).OGValue);
            Inside(doc).FGValue = PlatoToSG(plato - (*attenuation / 100.0) * plato);
            const QString kept = Inside(doc).txtFG->text();
            Inside(doc).txtFG->setText(NumberText::Format(Inside(doc).FGValue, u"0.##0"));
            // The field's accepted text follows, so leaving the field later changes nothing.
            Inside(doc).FGText = Inside(doc).txtFG->text();
            CalcAlcohol(doc);
            if (Inside(doc).txtFG->text() != kept) {
                // The finished gravity undoes together with the yeast.
                const JoinCompound join(doc, change.Edit);
                Inside(doc).RecordEdit(Inside(doc).txtFG->objectName(), kept, Inside(doc).txtFG->text(), ectTextBox,
                                       ectTyping);
            }
        }
    }
    return FollowUpResult::MarkChanged;
}
