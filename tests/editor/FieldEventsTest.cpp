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
    // Parameterised test names may hold only letters, digits and underscores, and each must be
    // unique. The index suffix keeps apart cases that share a field, such as the two txtExtract
    // cases in the refused list.
    return std::string(info.param.field) + "_" + std::to_string(info.index);
}

// One accepted entry: the field's object name, the text typed into it, the DocumentInside member
// that should hold the parsed value, and the value expected there.
struct Accepted {
    const char *field;
    const char *text;
    // A pointer to member lets one test body read a different stored value for each case, through
    // Inside(*doc).*a.value.
    double DocumentInside::*value;
    double expected;
};

// The field is looked up by object name among all of the window's descendants. The result is
// nullptr when no QLineEdit has that name, so each caller asserts on it before use.
QLineEdit *FieldNamed(frmDocument &doc, const char *name)
{
    return doc.findChild<QLineEdit *>(QString::fromLatin1(name));
}

class AcceptedText : public EditingTest, public ::testing::WithParamInterface<Accepted>
{
};

// Typing and then Enter must store the value in the base unit. The field and its accepted-text
// record must keep the text exactly as typed, not reformatted, and the document must be marked
// changed.
TEST_P(AcceptedText, IsStoredInItsBaseUnitAndKeptAsTyped)
{
    const Accepted &a = GetParam();
    QLineEdit *field = FieldNamed(*doc, a.field);
    ASSERT_NE(field, nullptr);
    TypeInto(field, QString::fromUtf8(a.text));
    PressEnter(field);
    // Uses a tolerance rather than exact equality, because 5 / 3.785 has no exact double.
    EXPECT_NEAR(Inside(*doc).*a.value, a.expected, 1e-9);
    // " 2 gal" keeps its leading space here, so acceptance does not trim or rewrite the field's
    // text.
    EXPECT_EQ(field->text(), QString::fromUtf8(a.text));
    EXPECT_EQ(*Inside(doc)->AcceptedTextOf(field), QString::fromUtf8(a.text));
    EXPECT_TRUE(Inside(doc)->Changed);
}

// The expected values put volumes in gallons and temperature in Fahrenheit. For example, "1 qt" is
// stored as 0.25 and "20 C" as 20 * 9 / 5 + 32 = 68. A bare number such as "4" is taken as already
// in the base unit.
INSTANTIATE_TEST_SUITE_P(Fields, AcceptedText,
                         ::testing::Values(Accepted{"txtTotalVol", "5 L", &DocumentInside::TotalVolValue, 5 / 3.785},
                                           Accepted{"txtBoilVol", " 2 gal", &DocumentInside::BoilVolValue, 2.0},
                                           Accepted{"txtFinalVol", "4", &DocumentInside::FinalVolValue, 4.0},
                                           Accepted{"txtDilutions", "1 qt", &DocumentInside::DilutionsValue, 0.25},
                                           Accepted{"txtExtract", "100", &DocumentInside::GrainExtractValue, 100.0},
                                           Accepted{"txtFG", "1.012", &DocumentInside::FGValue, 1.012},
                                           Accepted{"txtHopExtraction", "0", &DocumentInside::HopExtractValue, 0.0},
                                           Accepted{"txtTemp", "20 C", &DocumentInside::TempValue, 68.0}),
                         FieldCaseName<Accepted>);

// One refused entry: the field's object name, the text typed, and the text of the message box
// expected when Enter is pressed.
struct Refused {
    const char *field;
    const char *text;
    const char *message;
};

class RefusedText : public EditingTest, public ::testing::WithParamInterface<Refused>
{
};

// A refused entry must leave the typed text in the field, fully selected so the next keystroke
// replaces it. The accepted text and the Changed mark must stay as they were, and losing the focus
// afterwards must put the accepted text back.
TEST_P(RefusedText, ShowsTheMessageAndLeavesEverythingButTheSelectedText)
{
    const Refused &r = GetParam();
    QLineEdit *field = FieldNamed(*doc, r.field);
    ASSERT_NE(field, nullptr);
    // Captured before typing, so that it can be compared both after the refusal and after the
    // focus is lost.
    const QString accepted = *Inside(doc)->AcceptedTextOf(field);
    {
        // The braces limit the scripted box to the typing and the Enter. The LostFocus call below
        // runs with no box scripted.
        ScriptedMessages boxes;
        boxes.expect(QString::fromUtf8(r.message), vbOK, QStringLiteral("Invalid Entry"));
        TypeInto(field, QString::fromUtf8(r.text));
        PressEnter(field);
    }
    EXPECT_EQ(field->text(), QString::fromUtf8(r.text));
    // The whole refused text is selected, not just part of it.
    EXPECT_EQ(field->selectedText(), QString::fromUtf8(r.text));
    EXPECT_EQ(*Inside(doc)->AcceptedTextOf(field), accepted);
    EXPECT_FALSE(Inside(doc)->Changed);

    // Leaving quietly puts the accepted text back.
    Inside(doc)->TextField_LostFocus(field);
    EXPECT_EQ(field->text(), accepted);
}

// Each validator has one message for text that does not parse and another for a number out of
// range. For example, "101" parses but falls outside 0 to 100, while "lots" does not parse. "1 oz"
// is refused by the hop constant, which takes a plain number only.
INSTANTIATE_TEST_SUITE_P(Fields, RefusedText,
                         ::testing::Values(Refused{"txtBoilVol", "0", "Please enter a positive volume"},
                                           Refused{"txtTotalVol", "abc", "Please enter a valid volume"},
                                           Refused{"txtExtract", "101", "Please enter a percentage (0 to 100)"},
                                           Refused{"txtExtract", "lots", "Please enter a valid percentage"},
                                           Refused{"txtHopExtraction", "-0.5",
                                                   "Please enter a positive decimal number"},
                                           Refused{"txtHopExtraction", "1 oz", "Please enter a valid decimal number"},
                                           Refused{"txtTemp", "213", "Please enter a reasonable temperature"},
                                           Refused{"txtFG", "x", "Please enter a valid gravity"}),
                         FieldCaseName<Refused>);

// Giving a field back its accepted text, then going through Enter, Validate and LostFocus, must
// leave the results, the Changed mark and the undo stack untouched. Each of the eight quantity
// fields is checked in turn.
TEST_F(EditingTest, AnUnchangedTextRecalculatesNothingAndMarksNothing)
{
    for (QLineEdit *field :
         {Inside(doc)->txtBoilVol, Inside(doc)->txtTotalVol, Inside(doc)->txtFinalVol, Inside(doc)->txtDilutions,
          Inside(doc)->txtExtract, Inside(doc)->txtHopExtraction, Inside(doc)->txtFG, Inside(doc)->txtTemp}) {
        SCOPED_TRACE(field->objectName().toStdString());
        // Results written by a recalculation would replace these.
        Inside(doc)->txtOG->setText(QStringLiteral("og"));
        Inside(doc)->txtBG->setText(QStringLiteral("bg"));
        Inside(doc)->txtABV->setText(QStringLiteral("abv"));
        Inside(doc)->txtIBU->setText(QStringLiteral("ibu"));
        Inside(doc)->txtCO2->setText(QStringLiteral("co2"));
        // Reset on each pass, so that a mark left by an earlier field cannot hide one made by this
        // field.
        Inside(doc)->Changed = false;
        // setText is not a typed edit, so it records no step of its own. The CanUndo check below
        // therefore sees only what the three handlers recorded.
        field->setText(*Inside(doc)->AcceptedTextOf(field));
        PressEnter(field);
        bool cancel = false;
        // Validate reports a refusal through cancel, taken by reference. False means the focus may
        // leave.
        Inside(doc)->TextField_Validate(field, cancel);
        Inside(doc)->TextField_LostFocus(field);
        EXPECT_FALSE(cancel);
        EXPECT_FALSE(Inside(doc)->Changed);
        EXPECT_EQ(Inside(doc)->txtOG->text(), QStringLiteral("og"));
        EXPECT_EQ(Inside(doc)->txtBG->text(), QStringLiteral("bg"));
        EXPECT_EQ(Inside(doc)->txtABV->text(), QStringLiteral("abv"));
        EXPECT_EQ(Inside(doc)->txtIBU->text(), QStringLiteral("ibu"));
        EXPECT_EQ(Inside(doc)->txtCO2->text(), QStringLiteral("co2"));
        EXPECT_FALSE(Inside(doc)->EditStack->CanUndo());
    }
}

// 2.5 is accepted first, so the 1.0 read afterwards can only come from the emptied field, not from
// an initial value.
TEST_F(EditingTest, AnEmptyHopExtractionConstantCountsAsOneAndStaysEmpty)
{
    TypeInto(Inside(doc)->txtHopExtraction, QStringLiteral("2.5"));
    PressEnter(Inside(doc)->txtHopExtraction);
    ASSERT_DOUBLE_EQ(Inside(doc)->HopExtractValue, 2.5);
    TypeInto(Inside(doc)->txtHopExtraction, QString());
    PressEnter(Inside(doc)->txtHopExtraction);
    EXPECT_DOUBLE_EQ(Inside(doc)->HopExtractValue, 1.0);
    EXPECT_EQ(Inside(doc)->txtHopExtraction->text(), QString());
    EXPECT_EQ(Inside(doc)->HopExtractText, QString());
}

// A non-empty total volume switches on both the Calculate Treatment button and the host's
// ResizeRecipe flag. Clearing the field stores 0 and switches both off.
TEST_F(EditingTest, TotalVolumeSwitchesResizeAndCalculateTreatmentWithItsText)
{
    TypeInto(Inside(doc)->txtTotalVol, QStringLiteral("6 gal"));
    PressEnter(Inside(doc)->txtTotalVol);
    EXPECT_TRUE(Inside(doc)->cmdCalcTreatment->isEnabled());
    EXPECT_TRUE(host.ResizeRecipe);
    TypeInto(Inside(doc)->txtTotalVol, QString());
    PressEnter(Inside(doc)->txtTotalVol);
    EXPECT_DOUBLE_EQ(Inside(doc)->TotalVolValue, 0.0);
    EXPECT_FALSE(Inside(doc)->cmdCalcTreatment->isEnabled());
    EXPECT_FALSE(host.ResizeRecipe);
}

// Text of spaces only is accepted as 0. The stored text keeps the three spaces as typed.
TEST_F(EditingTest, FinalVolumeIsAcceptedBeforeThePrimingGridReadsIt)
{
    TypeInto(Inside(doc)->txtFinalVol, QStringLiteral("   "));
    PressEnter(Inside(doc)->txtFinalVol);
    EXPECT_DOUBLE_EQ(Inside(doc)->FinalVolValue, 0.0);
    EXPECT_EQ(Inside(doc)->FinalVolText, QStringLiteral("   "));
}

// The whole path through real focus changes: typing, Tab, the message, the focus given
// back, then Esc.
TEST_F(EditingTest, ARefusedVolumeKeepsTheFocusAndEscBringsBackTheAcceptedText)
{
    // The window must be shown and active so that the focus changes and key events below go
    // through Qt's real event path.
    doc->show();
    doc->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(doc.get()));
    Inside(doc)->SSTab1->setCurrentIndex(0);
    Inside(doc)->txtBoilVol->setFocus(Qt::OtherFocusReason);
    // Delivers the focus-in from setFocus before the focus is checked.
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), Inside(doc)->txtBoilVol);

    QTest::keyClicks(Inside(doc)->txtBoilVol, QStringLiteral("abc"));
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Please enter a valid volume"), vbOK, QStringLiteral("Invalid Entry"));
        // Tab tries to leave the field. Validation refuses the text, shows the scripted box and
        // keeps the focus in the field.
        QTest::keyClick(Inside(doc)->txtBoilVol, Qt::Key_Tab);
        QApplication::processEvents();
    }
    EXPECT_EQ(QApplication::focusWidget(), Inside(doc)->txtBoilVol);
    EXPECT_EQ(Inside(doc)->txtBoilVol->text(), QStringLiteral("abc"));
    EXPECT_EQ(Inside(doc)->txtBoilVol->selectedText(), QStringLiteral("abc"));
    // The accepted text is still the empty text the field had before typing.
    EXPECT_EQ(Inside(doc)->BoilVolText, QString());

    // Esc puts the accepted empty text back and records an Abort step after the Typing step. The
    // document stays unmarked.
    QTest::keyClick(Inside(doc)->txtBoilVol, Qt::Key_Escape);
    EXPECT_EQ(Inside(doc)->txtBoilVol->text(), QString());
    ASSERT_EQ(Inside(doc)->EditStack->Count(), 2);
    EXPECT_EQ(Inside(doc)->EditStack->Item(0)->ChangeTypeName(), QStringLiteral("Typing"));
    EXPECT_EQ(Inside(doc)->EditStack->Item(1)->ChangeTypeName(), QStringLiteral("Abort"));
    EXPECT_FALSE(Inside(doc)->Changed);

    // A second Esc has nothing to put back and records nothing.
    QTest::keyClick(Inside(doc)->txtBoilVol, Qt::Key_Escape);
    EXPECT_EQ(Inside(doc)->EditStack->Count(), 2);

    // Now an accepted text leaves with the focus, without a message.
    QTest::keyClicks(Inside(doc)->txtBoilVol, QStringLiteral("3"));
    QTest::keyClick(Inside(doc)->txtBoilVol, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), Inside(doc)->txtBoilVol);
    EXPECT_DOUBLE_EQ(Inside(doc)->BoilVolValue, 3.0);
}

// Return accepts the text the same way Tab does, but the focus stays in the field. "6 gal" is
// stored as 6, since gallons are the base unit.
TEST_F(EditingTest, EnterTakesTheTextOverAndKeepsTheFocus)
{
    doc->show();
    doc->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(doc.get()));
    Inside(doc)->txtTotalVol->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(Inside(doc)->txtTotalVol, QStringLiteral("6 gal"));
    QTest::keyClick(Inside(doc)->txtTotalVol, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), Inside(doc)->txtTotalVol);
    EXPECT_DOUBLE_EQ(Inside(doc)->TotalVolValue, 6.0);
    EXPECT_EQ(Inside(doc)->txtTotalVol->text(), QStringLiteral("6 gal"));
}

// Changing the tab page away from a field holding a refused text restores the field's accepted
// text. No box is scripted for the page change.
TEST_F(EditingTest, AFieldWhosePageIsLeftRestoresItsTextWithoutAMessage)
{
    doc->show();
    doc->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(doc.get()));
    Inside(doc)->SSTab1->setCurrentIndex(0);
    Inside(doc)->txtBoilVol->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(Inside(doc)->txtBoilVol, QStringLiteral("abc"));
    Inside(doc)->SSTab1->setCurrentIndex(1); // no box expected
    QApplication::processEvents();
    EXPECT_EQ(Inside(doc)->txtBoilVol->text(), QString());
    EXPECT_EQ(Inside(doc)->BoilVolText, QString());
}

// The caption shows the name trimmed of blanks, while BeerName returns it untrimmed. An empty name
// gives "Untitled " followed by Untitled_Seq_Num, here 3.
TEST_F(EditingTest, TheCaptionFollowsTheTrimmedNameOrTheUntitledNumber)
{
    Inside(doc)->Untitled_Seq_Num = 3;
    Inside(doc)->txtName->setText(QStringLiteral("  Pale Ale "));
    EXPECT_EQ(doc->windowTitle(), QStringLiteral("Pale Ale"));
    EXPECT_EQ(doc->BeerName(), QStringLiteral("  Pale Ale "));
    EXPECT_TRUE(Inside(doc)->Changed);
    Inside(doc)->txtName->setText(QString());
    EXPECT_EQ(doc->windowTitle(), QStringLiteral("Untitled 3"));
}

TEST_F(EditingTest, FreeTextFieldsIgnoreEnterAndEscAndDisplayFieldsRecordNothing)
{
    // PressEnter expects the key code to be cleared to 0. These fields must instead leave 13 and
    // 27 as they were, so the keys pass through.
    for (QLineEdit *field : {Inside(doc)->txtName, Inside(doc)->txtNumBatches, Inside(doc)->txtOG}) {
        for (int key : {13, 27}) {
            int ascii = key;
            Inside(doc)->TextField_KeyPress(field, ascii);
            EXPECT_EQ(ascii, key);
        }
    }
    // txtOG is a display field: a focus and a key release on it record no step. txtNumBatches
    // takes any text, even "two", as a Typing step.
    Inside(doc)->txtOG->setText(QStringLiteral("1.050"));
    Inside(doc)->TextField_GotFocus(Inside(doc)->txtOG);
    Inside(doc)->TextField_KeyUp(Inside(doc)->txtOG);
    EXPECT_FALSE(Inside(doc)->EditStack->CanUndo());
    TypeInto(Inside(doc)->txtNumBatches, QStringLiteral("two"));
    EXPECT_EQ(Inside(doc)->EditStack->UndoType(), QStringLiteral("Typing"));
}

// A temperature is refused when no carbonation figure can be worked out for it. The stored
// temperature and its text stay at the last accepted "40", and the refused "32" is left selected.
TEST_F(EditingTest, ATemperatureWithoutACarbonationFigureIsRefusedAndTheOldValueStays)
{
    TypeInto(Inside(doc)->txtTemp, QStringLiteral("40"));
    PressEnter(Inside(doc)->txtTemp);
    ASSERT_DOUBLE_EQ(Inside(doc)->TempValue, 40.0);
    // No keg CO2 volume solves the equation for this pressure at freezing point.
    Inside(doc)->gridPressure->SetTextMatrix(1, 0, QStringLiteral("400"));
    Inside(doc)->gridPressure->SetCellData(1, 0, 400.0);
    Inside(doc)->Changed = false;
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Please enter a more reasonable temperature."), vbOK,
                     QStringLiteral("Error calculating carbonation"));
        TypeInto(Inside(doc)->txtTemp, QStringLiteral("32"));
        PressEnter(Inside(doc)->txtTemp);
    }
    EXPECT_DOUBLE_EQ(Inside(doc)->TempValue, 40.0);
    EXPECT_EQ(Inside(doc)->TempText, QStringLiteral("40"));
    EXPECT_EQ(Inside(doc)->txtTemp->selectedText(), QStringLiteral("32"));
    EXPECT_FALSE(Inside(doc)->Changed);
}

} // namespace

// A recipe opened from the open dialog by Return: the window shows with its text before it is
// active, so Beer Name has the focus without having had it given, and the Return's release
// reaches it. That release types nothing and records no step; a key then typed there is one
// step from the text before it.
TEST_F(EditingTest, AKeyReleasedInABoxThatNeverHadItsPressRecordsNothing)
{
    // setText leaves the cursor at the end of the text, so the X that follows is appended. Undo
    // then returns the text from before that key and leaves nothing more to undo.
    QLineEdit *name = Inside(doc)->txtName;
    name->setText(QStringLiteral("E2E Pale Ale"));
    QTest::keyRelease(name, Qt::Key_Return);
    EXPECT_FALSE(Inside(doc)->EditStack->CanUndo());
    QTest::keyClick(name, Qt::Key_X);
    EXPECT_EQ(name->text(), QStringLiteral("E2E Pale Alex"));
    EXPECT_EQ(Inside(doc)->EditStack->UndoType(), QStringLiteral("Typing"));
    doc->Undo();
    EXPECT_EQ(name->text(), QStringLiteral("E2E Pale Ale"));
    EXPECT_FALSE(Inside(doc)->EditStack->CanUndo());
}
