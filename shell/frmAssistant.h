#pragma once
// The start-up assistant: five first steps, each a picture with a label. The choice
// under the pointer is underlined and the pointer becomes a hand; a press and release
// on the same choice closes the assistant and hands the choice back, so the caller
// runs its command once the assistant has gone. A check box decides whether the
// assistant opens at the next start.
#include <QDialog>
#include <QPixmap>

class FancyLabel;
class QCheckBox;
class QLabel;
class QPushButton;

enum class AssistantChoice {
    None,
    New,      // File > New
    Open,     // File > Open
    Explore,  // Tools > Recipe Explorer
    Database, // Tools > Database Setup
    Help,     // Help > Help...
};

class frmAssistant : public QDialog
{
    Q_OBJECT
public:
    frmAssistant(bool showAtStartup, QWidget *parent = nullptr);

    // Shows the assistant modally; showAtStartup is read for the check box and
    // written from it on every way of closing. Returns the choice made, if any.
    static AssistantChoice Run(bool &showAtStartup, QWidget *parent = nullptr);

    AssistantChoice Choice() const { return m_choice; }
    bool ShowAtStartup() const { return m_showAtStartup; }

    static constexpr int ChoiceCount = 5;
    QLabel *Picture1 = nullptr; // the banner
    QLabel *Label1 = nullptr;
    FancyLabel *FancyLabel2 = nullptr;
    QLabel *img[ChoiceCount] = {}; // New, Open, Explore, Database, Help
    QLabel *lbl[ChoiceCount] = {};
    QLabel *Label6 = nullptr;
    FancyLabel *FancyLabel1 = nullptr;
    QCheckBox *chkShowAtStartup = nullptr;
    QPushButton *cmdOK = nullptr; // "&Close"

    // Lays the window out around a banner picture: the window grows or shrinks with
    // it, the controls below move down, the choices stay centred in the added width.
    void SetBanner(const QPixmap &picture);

    // The packed hover flags: New 16, Open 8, Explore 4, Database 2, Help 1.
    int HoverMask() const;
    // Whether a point (window coordinates) is over a choice: inside the smallest
    // rectangle holding its picture and label, right and bottom edges excluded.
    bool IsOverChoice(const QPoint &point, int choice) const;

    void Form_MouseMove(const QPoint &point);
    void Form_MouseDown();
    void Form_MouseUp();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void SetHover(int choice, bool on);

    int m_hover = -1; // the hovered choice, at most one
    int m_pressMask = 0;
    AssistantChoice m_choice = AssistantChoice::None;
    bool m_showAtStartup = false;
};
