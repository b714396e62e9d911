// The style box of the General page: the list of styles from the database with
// "(None)" first, and the chosen style's ranges beside the figures they judge.
#include "editor/DocumentInside.h"

#include "core/MainDatabase.h"
#include "editor/IngredientChooserHook.h"
#include "platform/Database.h"
#include "recipe/StyleRangeText.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

void frmDocument::SelectStyleIndex(int index)
{
    {
        const QSignalBlocker block(cmbStyle);
        cmbStyle->setCurrentIndex(index);
    }
    cmbStyle_Click();
}

void frmDocument::cmdBrowseStyles_Click()
{
    OpenIngredientChooser(0, cmbStyle->currentText(), this);
}

void frmDocument::cmbStyle_DropDown()
{
    // The list is read again each time it drops down; the style chosen stays chosen.
    const int remembered = cmbStyle->currentIndex() >= 0 ? cmbStyle->currentData().toInt() : 0;
    int select = -1;
    {
        const QSignalBlocker block(cmbStyle);
        cmbStyle->clear();
        cmbStyle->addItem(QStringLiteral("(None)"), 0);
        if (MainDatabase()) {
            Statement styles = MainDatabase()->query(QStringLiteral("SELECT NAME, ID FROM STYLES ORDER BY 1"));
            while (styles.next()) {
                const int id = styles.int32(1);
                cmbStyle->addItem(styles.text(0), id);
                if (id == remembered)
                    select = cmbStyle->count() - 1;
            }
        }
        // "(None)" is never found as a style, so it counts as a vanished one.
        cmbStyle->setCurrentIndex(-1);
    }
    // A style no longer there leaves the document without one.
    const bool kept = select >= 0 && StyleID != 0 && cmbStyle->itemData(select).toInt() == StyleID;
    SelectStyleIndex(select >= 0 ? select : 0);
    // The same style stays chosen (no change of the recipe); its ranges may have changed.
    if (kept)
        ShowStyleRanges(StyleID);
}

bool frmDocument::ShowStyleRanges(int id)
{
    QLabel *const labels[6] = {lblOGStyle, lblFGStyle, lblABVStyle, lblColorStyle, lblIBUStyle, lblCO2Style};
    if (MainDatabase()) {
        Statement style = MainDatabase()->query(QStringLiteral("SELECT * FROM STYLES WHERE ID = ?1"), id);
        if (style.next()) {
            struct Range {
                const char *lo;
                const char *hi;
                QString format;
                QString lowFormat;
            };
            const Range ranges[6] = {
                {"OG_LO", "OG_HI", QStringLiteral("0.##0"), QStringLiteral("0.##0")},
                {"FG_LO", "FG_HI", QStringLiteral("0.##0"), QStringLiteral("0.##0")},
                {"ABV_LO", "ABV_HI", QStringLiteral("0.0 abv"), QStringLiteral("0.0")},
                {"COLOR_LO", "COLOR_HI", QStringLiteral("0 SRM"), QStringLiteral("0")},
                {"IBU_LO", "IBU_HI", QStringLiteral("0"), QStringLiteral("0")},
                {"CO2_LO", "CO2_HI", QStringLiteral("0.0"), QStringLiteral("0.0")},
            };
            for (int i = 0; i < 6; ++i) {
                const Range &r = ranges[i];
                labels[i]->setText(StyleRangeText(style.value(QString::fromLatin1(r.lo)),
                                                  style.value(QString::fromLatin1(r.hi)), r.format, r.lowFormat));
            }
            return true;
        }
    }
    for (QLabel *label : labels)
        label->clear();
    return false;
}

void frmDocument::cmbStyle_Click()
{
    const int newID = cmbStyle->currentIndex() >= 0 ? cmbStyle->currentData().toInt() : 0;
    if (newID == StyleID)
        return;
    const int oldID = StyleID;
    // The style's ranges beside the figures; a style that has gone shows none.
    StyleID = ShowStyleRanges(newID) ? newID : 0;

    MarkChanged();
    RecordEdit(QStringLiteral("cmbStyle"), oldID, StyleID, ectComboBox, ectSelection);
}
