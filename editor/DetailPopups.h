#pragma once
// The detail pop-ups behind the document window's "More Info" buttons. They are windows
// of the brewing tools, which sit above the document window; the shell registers them at
// start-up. Each is modal, shows figures of the values given and returns nothing.
#include "core/ProgramWide.h"

class QWidget;

class DetailPopups
{
public:
    virtual ~DetailPopups() = default;
    // Volumes in US gallons, gravities as specific gravity, bitterness in IBU.
    virtual void ShowFinalVolDetails(QWidget *parent, double TotalVolume, double Dilutions, double FinalVolume,
                                     double OG, double FG) = 0;
    virtual void ShowHopDetails(QWidget *parent, double OG, double bu) = 0;
    virtual void ShowStrengthDetails(QWidget *parent, double OG, double FG) = 0;
};

// The registered pop-ups; before start-up pop-ups that show nothing.
DetailPopups &DetailWindows();
inline void SetDetailWindows(DetailPopups *popups)
{
    ProgramWide<DetailPopups>::Set(popups);
}
