// The report format options: the three modes, their settings sections and the styles.
#include "ReportTestSupport.h"
#include "ScriptedDialogs.h"

#include "core/SettingsStore.h"
#include "platform/Twips.h"
#include "printing/frmChooseFont.h"
#include "printing/frmPrintFmtOptions.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace {

// Tests the report format options dialog against the settings store: each mode's defaults from an
// empty store, the layout each mode resets to, how the column box is read, and how the font
// chooser, colour dialog, OK, Cancel and the close box change what is shown and what is stored.
// The fixture clears stored options at both ends of each test. Members are built in declaration
// order, so the scripted responder exists before the dialog and outlives it. Tests script modal
// dialogs by assigning a handler through the modal reference.
class ReportOptionsTest : public ::testing::Test
{
protected:
    ReportOptionsTest() { ClearReportOptions(); }
    ~ReportOptionsTest() override { ClearReportOptions(); }

    static QString Stored(int type, const char *name)
    {
        return ReadSetting(ReportOptionsSection(type), QLatin1String(name), QStringLiteral("<none>"));
    }

    ScriptedDialogs dialogs;
    // An alias of the responder's onModal: assigning to it decides how each modal dialog is
    // answered. Handlers return a QDialog result code.
    std::function<int(QDialog &)> &modal = dialogs.onModal;
    frmPrintFmtOptions dialog;
};

TEST_F(ReportOptionsTest, AFreshStoreGivesTheDefaultsOfEachMode)
{
    dialog.SetMode(rtText);
    EXPECT_EQ(dialog.windowTitle(), "Text File Options");
    EXPECT_EQ(dialog.NumCols(), 75);
    EXPECT_TRUE(dialog.PageBreak());
    EXPECT_FALSE(dialog.Append());

    // HTML mode has a white page and rulers on. All three styles share one family: the title is 12
    // points bold, the label 10 bold and the text 10 plain, and none is italic, underlined or
    // struck out.
    dialog.SetMode(rtHTML);
    EXPECT_EQ(dialog.windowTitle(), "HTML File Options");
    EXPECT_EQ(dialog.BGColor(), ReportWhite);
    EXPECT_TRUE(dialog.HorizontalRulers());
    const std::tuple<QFont, double, bool> fonts[] = {
        {dialog.TitleFont(), 12, true}, {dialog.LabelFont(), 10, true}, {dialog.TextFont(), 10, false}};
    for (const auto &[font, size, bold] : fonts) {
        EXPECT_EQ(font.family(), "MS Sans Serif");
        EXPECT_EQ(font.pointSizeF(), size);
        EXPECT_EQ(font.bold(), bold);
        EXPECT_FALSE(font.italic() || font.underline() || font.strikeOut());
    }
    EXPECT_EQ(dialog.TitleColor(), 0u);
    EXPECT_EQ(dialog.TextBColor(), ReportWhite);

    dialog.SetMode(rtRTF);
    EXPECT_EQ(dialog.windowTitle(), "Rich-Text File Options");
    EXPECT_TRUE(dialog.PageBreak());
    EXPECT_EQ(dialog.LabelBColor(), ReportWhite);
    EXPECT_TRUE(dialog.LabelFont().bold());
}

TEST_F(ReportOptionsTest, EachModeStartsFromTheDesignedLayout)
{
    // Going from text to HTML and back to text must restore the first text height and OK position.
    // This shows that each mode sizes from the designed layout, not from the mode before.
    dialog.SetMode(rtHTML);
    const int htmlHeight = dialog.height();
    dialog.SetMode(rtText);
    const int textHeight = dialog.height();
    const QPoint textOk = dialog.cmdOK->pos();
    dialog.SetMode(rtHTML);
    dialog.SetMode(rtText);
    EXPECT_EQ(dialog.height(), textHeight);
    EXPECT_EQ(dialog.cmdOK->pos(), textOk);
    // The expected differences are given in twips and converted, with one pixel allowed for
    // rounding.
    EXPECT_NEAR(htmlHeight - textHeight, TwipsToPixelsY(1092), 1);
    dialog.SetMode(rtRTF);
    EXPECT_NEAR(htmlHeight - dialog.height(), TwipsToPixelsY(552), 1);
    EXPECT_FALSE(dialog.txtCols->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.cmdTitles->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.cmdBGColor->isVisibleTo(&dialog));

    // A mode outside the three keeps the HTML height and shows none of the label groups. Pressing
    // OK then writes no key to any section, which is checked through PageBreak and HorzRuler.
    dialog.SetMode(3);
    EXPECT_EQ(dialog.height(), htmlHeight);
    for (const auto *labels : {&dialog.lblTxt[0], &dialog.lblHTML[0], &dialog.lblRTF[0]})
        EXPECT_FALSE((*labels)->isVisibleTo(&dialog));
    dialog.cmdOK->click();
    for (int type : {rtText, rtHTML, rtRTF})
        EXPECT_EQ(Stored(type, "PageBreak") + Stored(type, "HorzRuler"), "<none><none>") << "mode 3 saves nothing";
}

TEST_F(ReportOptionsTest, TheColumnCountIsTheNearestWholeNumberOrZero)
{
    // Empty and non-numeric text give 0 and a negative number passes through. Halves round to the
    // even neighbour (80.5 to 80, 81.5 to 82), and a number too large for an int gives 0.
    dialog.SetMode(rtText);
    const std::pair<const char *, int> cases[] = {{"", 0},      {"abc", 0},   {"-5", -5},
                                                  {"80.5", 80}, {"81.5", 82}, {"99999999999", 0}};
    for (const auto &[text, columns] : cases) {
        dialog.txtCols->setText(QLatin1String(text));
        EXPECT_EQ(dialog.NumCols(), columns) << text;
    }
    // The box text is stored as typed and converted again on loading, so the stored "abc" loads as
    // 0 columns.
    dialog.txtCols->setText("abc");
    dialog.cmdOK->click();
    EXPECT_EQ(Stored(rtText, "NumColumns"), "abc") << "stored as typed";
    EXPECT_EQ(LoadReportFormat(rtText).NumCols(), 0);
}

TEST_F(ReportOptionsTest, OkSavesTheStylesChosenInTheFontChooser)
{
    dialog.SetMode(rtHTML);
    int shown = 0;
    // The script checks that the chooser opened with the title font (MS Sans Serif bold) and with
    // its background picture hidden. It then turns italic on and confirms.
    modal = [&](QDialog &d) {
        auto *chooser = qobject_cast<frmChooseFont *>(&d);
        EXPECT_NE(chooser, nullptr);
        ++shown;
        EXPECT_EQ(chooser->FontFace().family(), "MS Sans Serif");
        EXPECT_TRUE(chooser->FontFace().bold());
        EXPECT_TRUE(chooser->Picture2->isHidden()) << "no background choice in HTML";
        chooser->chkItalic->click();
        chooser->cmdOK->click();
        return int(QDialog::Accepted);
    };
    dialog.cmdTitles->click();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(dialog.lblTitles->font().italic());
    QFont handedOut = dialog.TitleFont();
    handedOut.setItalic(false);
    EXPECT_TRUE(dialog.TitleFont().italic()) << "a font handed out is a copy";

    // OK hides the dialog and writes the HTML section. The page colour is saved as a decimal
    // number, flags as "True" or "False" and the ruler as "1", and no title background is written.
    dialog.cmdOK->click();
    EXPECT_FALSE(dialog.isVisible());
    const std::pair<const char *, const char *> stored[] = {
        {"BGColor", "16777215"}, {"TitleFont", "MS Sans Serif"}, {"TitleSize", "12"},   {"TitleBold", "True"},
        {"TitleItalic", "True"}, {"LabelItalic", "False"},       {"TextBold", "False"}, {"TextColor", "0"},
        {"HorzRuler", "1"}};
    for (const auto &[name, value] : stored)
        EXPECT_EQ(Stored(rtHTML, name), QLatin1String(value)) << name;
    EXPECT_EQ(Stored(rtHTML, "TitleBColor"), "<none>");

    // A second dialog reading the same section sees the saved italic together with the default
    // bold.
    frmPrintFmtOptions again;
    again.SetMode(rtHTML);
    EXPECT_TRUE(again.TitleFont().italic());
    EXPECT_TRUE(again.TitleFont().bold());
}

TEST_F(ReportOptionsTest, CancelPutsBackOnlyTheAppendBoxAndTheNextModeTheRest)
{
    dialog.SetMode(rtRTF);
    modal = [](QDialog &d) {
        auto *chooser = qobject_cast<frmChooseFont *>(&d);
        EXPECT_FALSE(chooser->Picture2->isHidden()) << "rich text chooses a background";
        chooser->chkUnderline->click();
        chooser->cmdOK->click();
        return int(QDialog::Accepted);
    };
    dialog.show();
    dialog.cmdText->click();
    // After Cancel, the chosen underline stays in the dialog until SetMode reads the stored
    // options again.
    dialog.cmdCancel->click();
    EXPECT_TRUE(dialog.TextFont().underline()) << "visible until the next mode";
    dialog.SetMode(rtRTF);
    EXPECT_FALSE(dialog.TextFont().underline());

    dialog.SetMode(rtText);
    dialog.show();
    dialog.chkTwo->click();
    EXPECT_TRUE(dialog.Append());
    // chkTwo is the Append box. Closing by the close box unchecks it again and stores no Append
    // key.
    dialog.close(); // the close box is a cancel
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Append());
    EXPECT_EQ(Stored(rtText, "Append"), "<none>");
}

TEST_F(ReportOptionsTest, TheBackgroundColourGoesToTheSwatchAndTheSamplesUnlessCancelled)
{
    dialog.SetMode(rtHTML);
    // The colour dialog is answered Rejected until confirm is set, and after that with a chosen
    // colour.
    bool confirm = false;
    modal = [&](QDialog &d) {
        auto *colors = qobject_cast<QColorDialog *>(&d);
        EXPECT_NE(colors, nullptr);
        if (!confirm)
            return int(QDialog::Rejected);
        colors->setCurrentColor(QColor(10, 60, 20));
        colors->accept();
        return int(QDialog::Accepted);
    };
    dialog.cmdBGColor->click();
    EXPECT_EQ(dialog.BGColor(), ReportWhite);
    confirm = true;
    // An accepted colour becomes the page colour, the label background and the window colour of
    // the text sample.
    dialog.cmdBGColor->click();
    EXPECT_EQ(dialog.BGColor(), RGBNumber(10, 60, 20));
    EXPECT_EQ(dialog.LabelBColor(), RGBNumber(10, 60, 20));
    EXPECT_EQ(dialog.lblText->palette().color(QPalette::Window), QColor(10, 60, 20));
}

TEST_F(ReportOptionsTest, UnusableStoredValuesGiveTheDefaults)
{
    const std::pair<const char *, const char *> stored[] = {
        {"TitleSize", "big"}, {"TitleColor", "red"}, {"TitleBold", "maybe"}, {"LabelBold", "false"},
        {"TextItalic", "1"},  {"TextSize", "10.5"},  {"PageBreak", "x"},     {"TitleFont", ""}};
    for (const auto &[name, value] : stored)
        WriteSetting(ReportOptionsSection(rtRTF), QLatin1String(name), QLatin1String(value));
    // Values that fail to parse fall back to the defaults: 12 points, colour 0, a bold title, page
    // breaks on, and MS Sans Serif for the empty family. Lowercase "false" and "1" are still read
    // as flags, and "10.5" keeps its fraction.
    const ReportFormat f = LoadReportFormat(rtRTF);
    EXPECT_EQ(f.Styles[rsTitle].Font.pointSizeF(), 12);
    EXPECT_EQ(f.Styles[rsTitle].Color, 0u);
    EXPECT_TRUE(f.Styles[rsTitle].Font.bold());
    EXPECT_EQ(f.Styles[rsTitle].Font.family(), "MS Sans Serif");
    EXPECT_FALSE(f.Styles[rsLabel].Font.bold());
    EXPECT_TRUE(f.Styles[rsText].Font.italic());
    EXPECT_EQ(f.Styles[rsText].Font.pointSizeF(), 10.5);
    EXPECT_TRUE(f.PageBreak);
}

} // namespace
