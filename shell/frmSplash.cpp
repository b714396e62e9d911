/*
 * Builds the splash window, a large bold program name in a fixed-size label, and a single-shot
 * precise timer that ends it. Showing the dialog queues Form_Activate, which only on its first
 * call runs Initialise and then starts tmrQuit. When the timer fires, or at once if initialisation
 * fails, tmrQuit_Timer stops the timer and accepts the dialog.
 */
#include "shell/frmSplash.h"

#include "core/MainDatabase.h"
#include "core/Scales.h"
#include "shell/frmMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

frmSplash::frmSplash(frmMain *main, QWidget *parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_main(main)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Maltwright"));
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAlignment(Qt::AlignCenter);
    Picture1->setText(QStringLiteral("Maltwright"));
    QFont f = Picture1->font();
    f.setPointSize(28);
    f.setBold(true);
    Picture1->setFont(f);
    Picture1->setMinimumSize(360, 180);
    Picture1->setStyleSheet(QStringLiteral("background:#7a4a12; color:#f4d58d;"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Picture1);

    tmrQuit = new QTimer(this);
    tmrQuit->setObjectName(QStringLiteral("tmrQuit"));
    tmrQuit->setSingleShot(true);
    // The splash stays its full time: a coarse timer may fire up to 5 % early.
    tmrQuit->setTimerType(Qt::PreciseTimer);
    tmrQuit->setInterval(QuitDelay());
    connect(tmrQuit, &QTimer::timeout, this, &frmSplash::tmrQuit_Timer);
}

// Reads the variable as an integer: "250" gives 250, while a missing, non-numeric or negative
// value such as "-5" gives 1000.
int frmSplash::QuitDelay()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("MALTWRIGHT_SPLASH_MS", &ok);
    return ok && ms >= 0 ? ms : 1000;
}

void frmSplash::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Let the splash paint before the work starts.
    QTimer::singleShot(0, this, &frmSplash::Form_Activate);
}

void frmSplash::Form_Activate()
{
    // showEvent can queue this again each time the dialog is shown, but the start-up work must run
    // once.
    if (!m_firstActivation)
        return;
    m_firstActivation = false;
    // A fatal start-up has already ended the program; close at once then.
    if (!Initialise(m_main)) {
        tmrQuit_Timer();
        return;
    }
    tmrQuit->start();
}

bool frmSplash::Initialise(frmMain *main)
{
    // Pending events, the splash's first paint among them, run before the long work below blocks
    // the event loop.
    QCoreApplication::processEvents();
    QDir::setCurrent(QCoreApplication::applicationDirPath()); // failure is harmless
    if (main)
        main->PerformSplashScreenInit();
    // PerformSplashScreenInit has already run when main exists; only an opened database lets
    // start-up go on.
    if (!main || MainDatabase() == nullptr)
        return false;
    QCoreApplication::processEvents();
    InitColorTable();
    return true;
}

void frmSplash::tmrQuit_Timer()
{
    tmrQuit->stop();
    // A shown dialog closes through accept(); one never shown only records Accepted as its result.
    if (isVisible())
        accept();
    else
        setResult(QDialog::Accepted);
}
