#pragma once
// The splash window shown modally while the program starts: on its first activation
// it runs the main window's initialisation, then closes itself when tmrQuit fires.
#include <QDialog>

class QLabel;
class QTimer;
class frmMain;

class frmSplash : public QDialog
{
    Q_OBJECT
public:
    explicit frmSplash(frmMain *main, QWidget *parent = nullptr);

    QLabel *Picture1 = nullptr;
    QTimer *tmrQuit = nullptr;

    // Runs once: the main window's PerformSplashScreenInit, then starts tmrQuit.
    void Form_Activate();
    void tmrQuit_Timer();

    // How long the splash stays after initialisation (ms); 1000 unless the environment
    // variable MALTWRIGHT_SPLASH_MS says otherwise (scripted runs and benchmarks); with 0
    // the start-up shows no splash at all.
    static int QuitDelay();
    // The work the splash covers: settings, recent list, database, recipe tree, colour
    // table. False when the database could not be opened (the program is ending).
    static bool Initialise(frmMain *main);

protected:
    void showEvent(QShowEvent *event) override;

private:
    frmMain *m_main;
    bool m_firstActivation = true;
};
