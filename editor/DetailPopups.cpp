/*
 * Supplies the "More Info" pop-ups: the registered ones, or until registration a fallback whose
 * methods do nothing.
 */
#include "editor/DetailPopups.h"

namespace {

// Before start-up: the "More Info" buttons show nothing.
class NoPopups final : public DetailPopups
{
public:
    void ShowFinalVolDetails(QWidget *, double, double, double, double, double) override;
    void ShowHopDetails(QWidget *, double, double) override;
    void ShowStrengthDetails(QWidget *, double, double) override;
};

void NoPopups::ShowFinalVolDetails(QWidget *, double, double, double, double, double) {}
void NoPopups::ShowHopDetails(QWidget *, double, double) {}
void NoPopups::ShowStrengthDetails(QWidget *, double, double) {}

} // namespace

DetailPopups &DetailWindows()
{
    static NoPopups none;
    DetailPopups *popups = ProgramWide<DetailPopups>::Get();
    // The static fallback lives for the whole run, so the returned reference stays valid even with
    // nothing registered.
    return popups ? *popups : none;
}
