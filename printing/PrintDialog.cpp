#include "printing/PrintDialog.h"

#include "core/FileInPlace.h"
#include "platform/GuardedCall.h"
#include "printing/MWPrinter.h"
#include "printing/RecipeSheet.h"

#include <QAbstractButton>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QRadioButton>

#include <utility>

namespace {

// Icons and types told by a file's name alone.
class TypesByName : public QFileIconProvider
{
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo &info) const override { return icon(info.isDir() ? Folder : File); }
    QString type(const QFileInfo &info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info); // a folder, a drive, a link to nothing: named so
        const QMimeType mime = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }
};

// Lives as long as the program: a listing's worker thread asks it until the listing is gone.
TypesByName &FileBoxTypes()
{
    static TypesByName types;
    return types;
}

// The file the printer is given for the box's name: a relative name in the home folder, as
// the toolkit makes it.
QString PrintedFile(const QString &given)
{
    return QDir::isRelativePath(given) ? QDir::homePath() + QDir::separator() + given : given;
}

} // namespace

PrintDialog::PrintDialog(QPrinter *printer, QWidget *parent) : QPrintDialog(printer, parent)
{
    if (QLineEdit *box = FileBox(); box && box->completer())
        if (auto *listing = qobject_cast<QFileSystemModel *>(box->completer()->model()))
            listing->setIconProvider(&FileBoxTypes());
    // The toolkit checks the name on the buttons' accepted(), which follows clicked().
    auto *buttons = findChild<QDialogButtonBox *>(QString(), Qt::FindDirectChildrenOnly);
    if (!buttons)
        return;
    connect(buttons, &QDialogButtonBox::clicked, this, [this, buttons](QAbstractButton *button) {
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
            BeforeCheck();
    });
    // The toolkit's check accepts through accept(), which ends the check; one still open here
    // was refused by the toolkit (in its own box).
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { AfterCheck(m_check.has_value()); });
}

void PrintDialog::showEvent(QShowEvent *event)
{
    // The toolkit shows its page range as the dialog is shown (its CUPS build does, whatever
    // the options say, for the print server to pick the pages, which a PDF never meets):
    // hidden here, after that and before the window is on the screen, with all pages chosen.
    if (auto *all = findChild<QRadioButton *>(QStringLiteral("printAll")))
        all->setChecked(true);
    if (auto *range = findChild<QGroupBox *>(QStringLiteral("gbPrintRange")))
        range->hide();
    QPrintDialog::showEvent(event);
}

QLineEdit *PrintDialog::FileBox() const
{
    return findChild<QLineEdit *>(QStringLiteral("filename"));
}

void PrintDialog::BeforeCheck()
{
    AfterCheck();
    QLineEdit *box = FileBox();
    // Disabled, the box names no file: a printer is chosen.
    if (!box || !box->isEnabled() || box->text().isEmpty())
        return;
    Check check{box->text()};
    const QString file = PrintedFile(check.given);
    const FilePlace place = PlaceOfFile(file);
    if (place.Refused != FileInPlace::Refusal::None) {
        check.refused = true;
        GuardedCall(PrintJobErrorBox(this), [&] { throw PdfFileRefusal(file, place.Reason); });
        // The toolkit's check passes over a disabled box.
        box->setEnabled(false);
    } else {
        const QString checked =
            place.Refused == FileInPlace::Refusal::None && place.ThroughLinks ? place.End.Path() : file;
        if (checked != check.given)
            box->setText(checked);
    }
    m_check = std::move(check);
}

void PrintDialog::AfterCheck(bool toolkitRefused)
{
    if (!m_check)
        return;
    const Check check = *std::exchange(m_check, std::nullopt);
    QLineEdit *box = FileBox();
    if (!box)
        return;
    if (box->text() != check.given)
        box->setText(check.given);
    // The keys back in the file box for another name, also where Print was clicked (which
    // gave the button the keys).
    if (check.refused || toolkitRefused) {
        box->setEnabled(true);
        box->setFocus();
    }
}

void PrintDialog::accept()
{
    if (!m_check)
        BeforeCheck();
    const bool refused = m_check && m_check->refused;
    AfterCheck();
    if (!refused)
        QPrintDialog::accept();
}
