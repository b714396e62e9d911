// The quantity fields: what each validator takes over and refuses, Enter, Esc and leaving
// the field, and that an unchanged text changes nothing.
#include "EditingTestFixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// A case's field and number: the same name in every process.
template <typename Case> std::string FieldCaseName(const ::testing::TestParamInfo<Case> &info)
{
    return std::string(info.param.field) + "_" + std::to_string(info.index);
}

struct Accepted {
    const char *field;
    const char *text;
    double frmDocument::*value;
    double expected;
};

QLineEdit *FieldNamed(frmDocument &doc, const char *name)
{
    return doc.findChild<QLineEdit *>(QString::fromLatin1(name));
}

class AcceptedText : public EditingTest, public ::testing::WithParamInterface<Accepted>
{
};

TEST_P(AcceptedText, IsStoredInItsBaseUnitAndKeptAsTyped)
{
    const Accepted &a = GetParam();
    QLineEdit *field = FieldNamed(*doc, a.field);
    ASSERT_NE(field, nullptr);
    TypeInto(field, QString::fromUtf8(a.text));
    PressEnter(field);
    EXPECT_NEAR((*doc).*a.value, a.expected, 1e-9);
    EXPECT_EQ(field->text(), QString::fromUtf8(a.text));
    EXPECT_EQ(*doc->AcceptedTextOf(field), QString::fromUtf8(a.text));
    EXPECT_TRUE(doc->Changed);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, AcceptedText,
    ::testing::Values(Accepted{"txtTotalVol", "5 L", &frmDocument::TotalVolValue, 5 / 3.785},
                      Accepted{"txtBoilVol", " 2 gal", &frmDocument::BoilVolValue, 2.0},
                      Accepted{"txtFinalVol", "4", &frmDocument::FinalVolValue, 4.0},
                      Accepted{"txtDilutions", "1 qt", &frmDocument::DilutionsValue, 0.25},
                      Accepted{"txtExtract", "100", &frmDocument::GrainExtractValue, 100.0},
                      Accepted{"txtFG", "1.012", &frmDocument::FGValue, 1.012},
                      Accepted{"txtHopExtraction", "0", &frmDocument::HopExtractValue, 0.0},
                      Accepted{"txtTemp", "20 C", &frmDocument::TempValue, 68.0}),
    FieldCaseName<Accepted>);

struct Refused {
    const char *field;
    const char *text;
    const char *message;
};

class RefusedText : public EditingTest, public ::testing::WithParamInterface<Refused>
{
};

TEST_P(RefusedText, ShowsTheMessageAndLeavesEverythingButTheSelectedText)
{
    const Refused &r = GetParam();
    QLineEdit *field = FieldNamed(*doc, r.field);
    ASSERT_NE(field, nullptr);
    const QString accepted = *doc->AcceptedTextOf(field);
    {
        ScriptedMessages boxes;
        boxes.expect(QString::fromUtf8(r.message), vbOK, QStringLiteral("Invalid Entry"));
        TypeInto(field, QString::fromUtf8(r.text));
        PressEnter(field);
    }
    EXPECT_EQ(field->text(), QString::fromUtf8(r.text));
    EXPECT_EQ(field->selectedText(), QString::fromUtf8(r.text));
    EXPECT_EQ(*doc->AcceptedTextOf(field), accepted);
    EXPECT_FALSE(doc->Changed);

    // Leaving quietly puts the accepted text back.
    doc->TextField_LostFocus(field);
    EXPECT_EQ(field->text(), accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, RefusedText,
    ::testing::Values(Refused{"txtBoilVol", "0", "Please enter a positive volume"},
                      Refused{"txtTotalVol", "abc", "Please enter a valid volume"},
                      Refused{"txtExtract", "101", "Please enter a percentage (0 to 100)"},
                      Refused{"txtExtract", "lots", "Please enter a valid percentage"},
                      Refused{"txtHopExtraction", "-0.5", "Please enter a positive decimal number"},
                      Refused{"txtHopExtraction", "1 oz", "Please enter a valid decimal number"},
                      Refused{"txtTemp", "213", "Please enter a reasonable temperature"},
                      Refused{"txtFG", "x", "Please enter a valid gravity"}),
    FieldCaseName<Refused>);

TEST_F(EditingTest, AnUnchangedTextRecalculatesNothingAndMarksNothing)
{
    for (QLineEdit *field : {doc->txtBoilVol, doc->txtTotalVol, doc->txtFinalVol, doc->txtDilutions,
                             doc->txtExtract, doc->txtHopExtraction, doc->txtFG, doc->txtTemp}) {
        SCOPED_TRACE(field->objectName().toStdString());
        // Results written by a recalculation would replace these.
        doc->txtOG->setText(QStringLiteral("og"));
        doc->txtBG->setText(QStringLiteral("bg"));
        doc->txtABV->setText(QStringLiteral("abv"));
        doc->txtIBU->setText(QStringLiteral("ibu"));
        doc->txtCO2->setText(QStringLiteral("co2"));
        doc->Changed = false;
        field->setText(*doc->AcceptedTextOf(field));
        PressEnter(field);
        bool cancel = false;
        doc->TextField_Validate(field, cancel);
        doc->TextField_LostFocus(field);
        EXPECT_FALSE(cancel);
        EXPECT_FALSE(doc->Changed);
        EXPECT_EQ(doc->txtOG->text(), QStringLiteral("og"));
        EXPECT_EQ(doc->txtBG->text(), QStringLiteral("bg"));
        EXPECT_EQ(doc->txtABV->text(), QStringLiteral("abv"));
        EXPECT_EQ(doc->txtIBU->text(), QStringLiteral("ibu"));
        EXPECT_EQ(doc->txtCO2->text(), QStringLiteral("co2"));
        EXPECT_FALSE(doc->EditStack->CanUndo());
    }
}

TEST_F(EditingTest, AnEmptyHopExtractionConstantCountsAsOneAndStaysEmpty)
{
    TypeInto(doc->txtHopExtraction, QStringLiteral("2.5"));
    PressEnter(doc->txtHopExtraction);
    ASSERT_DOUBLE_EQ(doc->HopExtractValue, 2.5);
    TypeInto(doc->txtHopExtraction, QString());
    PressEnter(doc->txtHopExtraction);
    EXPECT_DOUBLE_EQ(doc->HopExtractValue, 1.0);
    EXPECT_EQ(doc->txtHopExtraction->text(), QString());
    EXPECT_EQ(doc->HopExtractText, QString());
}

TEST_F(EditingTest, TotalVolumeSwitchesResizeAndCalculateTreatmentWithItsText)
{
    TypeInto(doc->txtTotalVol, QStringLiteral("6 gal"));
    PressEnter(doc->txtTotalVol);
    EXPECT_TRUE(doc->cmdCalcTreatment->isEnabled());
    EXPECT_TRUE(host.ResizeRecipe);
    TypeInto(doc->txtTotalVol, QString());
    PressEnter(doc->txtTotalVol);
    EXPECT_DOUBLE_EQ(doc->TotalVolValue, 0.0);
    EXPECT_FALSE(doc->cmdCalcTreatment->isEnabled());
    EXPECT_FALSE(host.ResizeRecipe);
}

TEST_F(EditingTest, FinalVolumeIsAcceptedBeforeThePrimingGridReadsIt)
{
    TypeInto(doc->txtFinalVol, QStringLiteral("   "));
    PressEnter(doc->txtFinalVol);
    EXPECT_DOUBLE_EQ(doc->FinalVolValue, 0.0);
    EXPECT_EQ(doc->FinalVolText, QStringLiteral("   "));
}

// The whole path through real focus changes: typing, Tab, the message, the focus given
// back, then Esc.
TEST_F(EditingTest, ARefusedVolumeKeepsTheFocusAndEscBringsBackTheAcceptedText)
{
    doc->show();
    doc->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(doc.get()));
    doc->SSTab1->setCurrentIndex(0);
    doc->txtBoilVol->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), doc->txtBoilVol);

    QTest::keyClicks(doc->txtBoilVol, QStringLiteral("abc"));
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Please enter a valid volume"), vbOK, QStringLiteral("Invalid Entry"));
        QTest::keyClick(doc->txtBoilVol, Qt::Key_Tab);
        QApplication::processEvents();
    }
    EXPECT_EQ(QApplication::focusWidget(), doc->txtBoilVol);
    EXPECT_EQ(doc->txtBoilVol->text(), QStringLiteral("abc"));
    EXPECT_EQ(doc->txtBoilVol->selectedText(), QStringLiteral("abc"));
    EXPECT_EQ(doc->BoilVolText, QString());

    QTest::keyClick(doc->txtBoilVol, Qt::Key_Escape);
    EXPECT_EQ(doc->txtBoilVol->text(), QString());
    ASSERT_EQ(doc->EditStack->Count(), 2);
    EXPECT_EQ(doc->EditStack->Item(0)->ChangeTypeName(), QStringLiteral("Typing"));
    EXPECT_EQ(doc->EditStack->Item(1)->ChangeTypeName(), QStringLiteral("Abort"));
    EXPECT_FALSE(doc->Changed);

    // A second Esc has nothing to put back and records nothing.
    QTest::keyClick(doc->txtBoilVol, Qt::Key_Escape);
    EXPECT_EQ(doc->EditStack->Count(), 2);

    // Now an accepted text leaves with the focus, without a message.
    QTest::keyClicks(doc->txtBoilVol, QStringLiteral("3"));
    QTest::keyClick(doc->txtBoilVol, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), doc->txtBoilVol);
    EXPECT_DOUBLE_EQ(doc->BoilVolValue, 3.0);
}

TEST_F(EditingTest, EnterTakesTheTextOverAndKeepsTheFocus)
{
    doc->show();
    doc->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(doc.get()));
    doc->txtTotalVol->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(doc->txtTotalVol, QStringLiteral("6 gal"));
    QTest::keyClick(doc->txtTotalVol, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), doc->txtTotalVol);
    EXPECT_DOUBLE_EQ(doc->TotalVolValue, 6.0);
    EXPECT_EQ(doc->txtTotalVol->text(), QStringLiteral("6 gal"));
}

TEST_F(EditingTest, AFieldWhosePageIsLeftRestoresItsTextWithoutAMessage)
{
    doc->show();
    doc->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(doc.get()));
    doc->SSTab1->setCurrentIndex(0);
    doc->txtBoilVol->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(doc->txtBoilVol, QStringLiteral("abc"));
    doc->SSTab1->setCurrentIndex(1); // no box expected
    QApplication::processEvents();
    EXPECT_EQ(doc->txtBoilVol->text(), QString());
    EXPECT_EQ(doc->BoilVolText, QString());
}

TEST_F(EditingTest, TheCaptionFollowsTheTrimmedNameOrTheUntitledNumber)
{
    doc->Untitled_Seq_Num = 3;
    doc->txtName->setText(QStringLiteral("  Pale Ale "));
    EXPECT_EQ(doc->windowTitle(), QStringLiteral("Pale Ale"));
    EXPECT_EQ(doc->BeerName(), QStringLiteral("  Pale Ale "));
    EXPECT_TRUE(doc->Changed);
    doc->txtName->setText(QString());
    EXPECT_EQ(doc->windowTitle(), QStringLiteral("Untitled 3"));
}

TEST_F(EditingTest, FreeTextFieldsIgnoreEnterAndEscAndDisplayFieldsRecordNothing)
{
    for (QLineEdit *field : {doc->txtName, doc->txtNumBatches, doc->txtOG}) {
        for (int key : {13, 27}) {
            int ascii = key;
            doc->TextField_KeyPress(field, ascii);
            EXPECT_EQ(ascii, key);
        }
    }
    doc->txtOG->setText(QStringLiteral("1.050"));
    doc->TextField_GotFocus(doc->txtOG);
    doc->TextField_KeyUp(doc->txtOG);
    EXPECT_FALSE(doc->EditStack->CanUndo());
    TypeInto(doc->txtNumBatches, QStringLiteral("two"));
    EXPECT_EQ(doc->EditStack->UndoType(), QStringLiteral("Typing"));
}

TEST_F(EditingTest, ATemperatureWithoutACarbonationFigureIsRefusedAndTheOldValueStays)
{
    TypeInto(doc->txtTemp, QStringLiteral("40"));
    PressEnter(doc->txtTemp);
    ASSERT_DOUBLE_EQ(doc->TempValue, 40.0);
    // No keg CO2 volume solves the equation for this pressure at freezing point.
    doc->gridPressure->SetTextMatrix(1, 0, QStringLiteral("400"));
    doc->gridPressure->SetCellData(1, 0, 400.0);
    doc->Changed = false;
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Please enter a more reasonable temperature."), vbOK,
                     QStringLiteral("Error calculating carbonation"));
        TypeInto(doc->txtTemp, QStringLiteral("32"));
        PressEnter(doc->txtTemp);
    }
    EXPECT_DOUBLE_EQ(doc->TempValue, 40.0);
    EXPECT_EQ(doc->TempText, QStringLiteral("40"));
    EXPECT_EQ(doc->txtTemp->selectedText(), QStringLiteral("32"));
    EXPECT_FALSE(doc->Changed);
}

} // namespace
