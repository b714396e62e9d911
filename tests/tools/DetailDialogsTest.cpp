// The detail pop-ups behind the document window's "More Info" buttons.
#include "DocumentFixture.h"
#include "ScriptedDialogs.h"

#include "tools/DetailWindows.h"

namespace {

// Installs DetailDialogPopups as the detail windows for each test and clears it afterwards.
// onModal is a reference to dialogs.onModal, so assigning it sets the reply each modal dialog
// gets.
class DetailDialogsTest : public DocumentFixture
{
protected:
    void SetUp() override { SetDetailWindows(&DetailDialogPopups()); }
    void TearDown() override { SetDetailWindows(nullptr); }

    ScriptedDialogs dialogs;
    std::function<int(QDialog &)> &onModal = dialogs.onModal;
};

TEST_F(DetailDialogsTest, FinalVolumeDetailsShowTheTotalVolumeWhenNoFinalVolumeIsGiven)
{
    frmDocument &doc = NewDoc();
    Inside(doc).TotalVolValue = 5.5;
    // Set to non-zero, yet the dialog must show 0, and FinalVolValue's 9.0 must give way to the
    // total volume 5.5.
    Inside(doc).DilutionsValue = 2.0; // stale: its field is empty
    Inside(doc).FinalVolValue = 9.0;
    Inside(doc).OGValue = 1.05;
    Inside(doc).FGValue = 1.012;
    int shown = 0;
    // qobject_cast gives null for any other dialog type, which fails the check. shown proves the
    // handler ran exactly once.
    onModal = [&](QDialog &d) {
        auto *details = qobject_cast<frmFinalVolDetails *>(&d);
        EXPECT_NE(details, nullptr);
        if (details) {
            ++shown;
            EXPECT_DOUBLE_EQ(details->TotalVolume, 5.5);
            EXPECT_DOUBLE_EQ(details->Dilutions, 0.0);
            EXPECT_DOUBLE_EQ(details->FinalVolume, 5.5);
            EXPECT_DOUBLE_EQ(details->OG, 1.05);
            EXPECT_DOUBLE_EQ(details->FG, 1.012);
        }
        return int(QDialog::Accepted);
    };
    Inside(doc).cmdFinalVolDetails_Click();
    EXPECT_EQ(shown, 1);

    Inside(doc).IBUValue = 33.0;
    // Replaces the first handler; shown keeps counting, so it reaches 2 only if both dialogs
    // opened once each.
    onModal = [&](QDialog &d) {
        auto *details = qobject_cast<frmHopDetails *>(&d);
        EXPECT_NE(details, nullptr);
        if (details) {
            ++shown;
            EXPECT_DOUBLE_EQ(details->bu, 33.0);
            EXPECT_DOUBLE_EQ(details->OG, 1.05);
        }
        return int(QDialog::Accepted);
    };
    Inside(doc).cmdIBUDetails_Click();
    EXPECT_EQ(shown, 2);
}

} // namespace
