#pragma once
// The detail pop-ups of the document window: modal, display-only windows showing the
// figures of the values the document sets before showing them. Nothing is read back.
#include "editor/DetailPopups.h"

#include <QDialog>

class QLabel;

// Shared frame: a text of figures and an OK button. Refresh() rewrites the text from
// the public values; RunModal shows it.
class DetailDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DetailDialog(const QString &title, QWidget *parent = nullptr);
    // Brings the shown figures up to date with the public values.
    void Refresh();
    QLabel *lblDetails = nullptr;

protected:
    virtual QString DetailText() const = 0;
    void showEvent(QShowEvent *event) override;
};

class frmFinalVolDetails : public DetailDialog
{
    Q_OBJECT
public:
    explicit frmFinalVolDetails(QWidget *parent = nullptr);
    double TotalVolume = 0.0; // US gallons
    double Dilutions = 0.0;   // US gallons
    double FinalVolume = 0.0; // US gallons
    double OG = 0.0;          // specific gravity
    double FG = 0.0;

protected:
    QString DetailText() const override;
};

class frmHopDetails : public DetailDialog
{
    Q_OBJECT
public:
    explicit frmHopDetails(QWidget *parent = nullptr);
    double OG = 0.0; // specific gravity
    double bu = 0.0; // IBU

protected:
    QString DetailText() const override;
};

class frmStrengthDetails : public DetailDialog
{
    Q_OBJECT
public:
    explicit frmStrengthDetails(QWidget *parent = nullptr);
    double OG = 0.0; // specific gravity
    double FG = 0.0;

protected:
    QString DetailText() const override;
};

// The three pop-ups as the document window's "More Info" buttons show them; the shell
// registers this with SetDetailWindows at start-up.
DetailPopups &DetailDialogPopups();
