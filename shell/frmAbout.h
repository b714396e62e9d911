#pragma once
// Help > About: the product picture, title, version, maker and notices. OK, Enter and
// Esc close it.
#include <QDialog>
#include <QPixmap>

class QFrame;
class QLabel;
class QPushButton;

class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    // Shows the box modally, owned by the given window.
    static void Run(QWidget *owner);

    QLabel *Picture1 = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblQM = nullptr;
    QLabel *lblCopyright = nullptr;
    QLabel *lblReserved = nullptr;
    QFrame *Line1[2] = {}; // an etched rule: grey, then white below it
    QPushButton *cmdOK = nullptr;

    // Lays the box out around a product picture: the window grows with it by the same
    // amounts; title and version stay at the left below it, the rest at the right.
    void SetPicture(const QPixmap &picture);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// "Version " and the program's version, as the about box shows it.
QString VersionText();
