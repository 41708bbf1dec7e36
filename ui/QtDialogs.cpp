/*
 * Shows the program's modal questions, choices, errors, file pickers and progress, plus two
 * modeless windows for find and replace. A modal method builds its dialog on the stack over
 * m_owner, blocks in exec() and turns the outcome into a plain value, with nullopt, false or -1
 * where no choice was made. The modeless pair are created on first use and kept, and their
 * callbacks live in members so that each call can swap them. Both file pickers go through
 * CreateFileDialog, which replaces Qt's own reading of the filter patterns, and then
 * RunFileDialog, which returns the path with a 1-based type index.
 */
#include "ui/QtDialogs.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontInfo>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QPrintDialog>

#include <algorithm>
#include <vector>

#include "ui/AboutBox.h"
#include "ui/FileFilters.h"
#include "ui/FindDialog.h"
#include "ui/FontColorDialog.h"
#include "ui/Messages.h"
#include "ui/ProgressDialog.h"
#include "ui/ReplaceDialog.h"
#include "ui/SortDialog.h"
#include "ui/SplitDialog.h"

namespace quillon::ui {

void TQtDialogs::ShowMessage(const QString& text, const QString& caption)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, m_owner);
    box.exec();
}

// Enter gives byDefault, except that Cancel counts only when withCancel puts that button in the
// box; otherwise the default stays Yes.
TAnswer TQtDialogs::Ask(const QString& text, const QString& caption, bool withCancel, TAnswer byDefault)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    QMessageBox box(QMessageBox::Question, caption, text, buttons, m_owner);
    QMessageBox::StandardButton enter = QMessageBox::Yes;
    if (byDefault == TAnswer::No)
        enter = QMessageBox::No;
    else if (byDefault == TAnswer::Cancel && withCancel)
        enter = QMessageBox::Cancel;
    box.setDefaultButton(enter);
    // Any result other than the two buttons, such as a dismissed box, becomes Cancel where that
    // was offered and No where it was not, so a caller that allowed no Cancel never receives one.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return TAnswer::Yes;
    case QMessageBox::No:
        return TAnswer::No;
    default:
        return withCancel ? TAnswer::Cancel : TAnswer::No;
    }
}

// Returns the position in `buttons` of the one pressed, or -1 when the clicked button is not among
// them, as with an empty list. A defaultButton outside the list leaves the default to Qt.
int TQtDialogs::Choose(const QString& text, const QString& caption, const QStringList& buttons, int defaultButton)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, m_owner);
    std::vector<QAbstractButton*> made;
    for (int i = 0; i < buttons.size(); ++i) {
        // The role influences where the platform's style places a button, so the order on screen
        // may differ from the list. That is why the answer is looked up in `made` and not taken
        // from the layout.
        QPushButton* button = box.addButton(buttons[i], i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
        made.push_back(button);
        if (i == defaultButton)
            box.setDefaultButton(button);
    }
    // Escape is the last, most cautious answer, never one that throws work away.
    if (!made.empty())
        box.setEscapeButton(made.back());
    box.exec();
    const auto pressed = std::find(made.begin(), made.end(), box.clickedButton());
    return pressed == made.end() ? -1 : static_cast<int>(pressed - made.begin());
}

void TQtDialogs::ShowError(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, Messages::ErrorCaption, text, QMessageBox::Ok, m_owner);
    box.exec();
}

std::optional<QColor> TQtDialogs::ChooseColor(const QColor& initial)
{
    QColorDialog dialog(initial, m_owner);
    dialog.setWindowTitle(Messages::ColorDialogTitle);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // selectedColor() is set only on acceptance, hence the check of the result first.
    return dialog.selectedColor();
}

QFont FontForDialog(const QFont& font)
{
    // The face the font is shown in, and its style's name there ("Book", "Regular").
    const QFontInfo shown(font);
    // Working on a copy keeps the size, weight and other attributes; only the family and style
    // name are replaced by what the system really resolved the request to.
    QFont named = font;
    named.setFamily(shown.family());
    named.setStyleName(shown.styleName());
    return named;
}

QFont FontFromDialog(const QFont& font)
{
    QFont plain = font;
    // Without a style name the font is matched by its weight and italic flags again, so a later
    // change to those flags is not overruled by a name.
    plain.setStyleName(QString());
    return plain;
}

std::optional<TFontChoice> TQtDialogs::ChooseFont(const TFontChoice& initial)
{
    TFontColorDialog dialog(initial, m_owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Choice();
}

// Returns at once; `find` runs later, on each press, until another call replaces it. The owner is
// read only when the dialog is created, so a later SetOwner does not move an existing one.
void TQtDialogs::ShowFindDialog(std::function<void(const TFindRequest&)> find)
{
    m_find = std::move(find);
    // The QPointer turns null by itself when the owner window destroys its child dialog, and the
    // next call then builds and connects a new one.
    if (m_findDialog == nullptr) {
        m_findDialog = new TFindDialog(m_owner);
        // Connected once per dialog; connecting on every call would run the search several times
        // per press. The lambda reads m_find at the press, so it uses the latest callback. It also
        // captures `this`, so this object must live as long as the dialog can emit.
        QObject::connect(m_findDialog, &TFindDialog::FindPressed, m_findDialog, [this] {
            if (m_find)
                m_find({m_findDialog->Text(), m_findDialog->MatchCase()});
        });
    }
    // show() does nothing for a dialog already visible, perhaps behind the window; raising and
    // activating bring it back to the user.
    m_findDialog->show();
    m_findDialog->raise();
    m_findDialog->activateWindow();
}

// Works like ShowFindDialog, with one callback for all the buttons: the signal says which was
// pressed and the request is read from the fields at that moment.
void TQtDialogs::ShowReplaceDialog(std::function<void(TReplaceAction, const TReplaceRequest&)> act,
                                   std::function<bool()> severalCellsSelected)
{
    m_replace = std::move(act);
    if (m_replaceDialog == nullptr) {
        m_replaceDialog = new TReplaceDialog(m_owner);
        QObject::connect(m_replaceDialog, &TReplaceDialog::Pressed, m_replaceDialog, [this](TReplaceAction action) {
            if (m_replace)
                m_replace(action, m_replaceDialog->Request());
        });
    }
    // Set on every call, not just at creation, and before show(), because the dialog asks this
    // query when it comes to the front.
    m_replaceDialog->SetSelectionQuery(std::move(severalCellsSelected));
    m_replaceDialog->show();
    m_replaceDialog->raise();
    m_replaceDialog->activateWindow();
}

std::optional<grid::TSortKeys> TQtDialogs::ChooseSortKeys(const QStringList& columns, const grid::TSortKeys& initial)
{
    TSortDialog dialog(columns, initial, m_owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Keys();
}

std::optional<int> TQtDialogs::ChooseFromList(const QString& title, const QString& label, const QStringList& names,
                                              int current)
{
    bool chosen = false;
    // The false makes the list not editable, so the name returned is one of `names` and can be
    // turned back into an index. Only the flag tells OK from Cancel.
    const QString name = QInputDialog::getItem(m_owner, title, label, names, current, false, &chosen);
    if (!chosen)
        return std::nullopt;
    return static_cast<int>(names.indexOf(name));
}

std::optional<TSplitRequest> TQtDialogs::AskSplit(const TSplitRequest& initial)
{
    TSplitDialog dialog(initial, m_owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Request();
}

// An empty line confirmed with OK comes back as an empty string; nullopt means the user cancelled.
std::optional<QString> TQtDialogs::AskText(const QString& title, const QString& label, const QString& initial)
{
    bool given = false;
    const QString text = QInputDialog::getText(m_owner, title, label, QLineEdit::Normal, initial, &given);
    if (!given)
        return std::nullopt;
    return text;
}

// The dialog works on the caller's printer directly, so the settings accepted there are in
// `printer` on return.
bool TQtDialogs::ChoosePrinter(QPrinter& printer)
{
    QPrintDialog dialog(&printer, m_owner);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dialog.exec() == QDialog::Accepted;
}

void TQtDialogs::ShowAboutBox()
{
    TAboutBox box(m_owner);
    box.exec();
}

// The caller owns the progress, and the dialog lives exactly as long as the returned pointer.
// Callers therefore keep it in a narrow scope.
std::unique_ptr<io::IProgress> TQtDialogs::StartProgress(const QString& label)
{
    return std::make_unique<TProgressDialog>(label, m_owner);
}

// filterIndex counts from 1, as does the index that ChosenFilterIndex returns. The dialog is only
// prepared here; the caller runs it.
std::unique_ptr<QFileDialog> CreateFileDialog(QWidget* owner, const QString& filter, int filterIndex,
                                              QFileDialog::AcceptMode mode)
{
    auto dialog = std::make_unique<QFileDialog>(owner);
    // The file list model and the type box looked up below are child objects of Qt's own dialog; a
    // native one would not offer them.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // The dialog accepts an existing name without asking, so confirming an overwrite is left to
    // the caller.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setWindowTitle(mode == QFileDialog::AcceptOpen ? Messages::OpenDialogTitle : Messages::SaveDialogTitle);

    const std::vector<TFileFilter> entries = ParseFilterText(filter);
    QStringList names;
    for (const TFileFilter& entry : entries)
        names << entry.Display;
    dialog->setNameFilters(names);

    // Qt reads the patterns from the display text's parentheses, separated by spaces, which
    // these texts separate by ";". Put the real patterns into the dialog's file list instead.
    QFileDialog* raw = dialog.get();
    // This runs after the function has returned, so it holds its own copy of the entries and a
    // plain pointer to the dialog. The connections have the dialog as context and end with it.
    const auto apply = [raw, entries](int index) {
        if (index < 0 || index >= static_cast<int>(entries.size()))
            return;
        const QStringList& patterns = entries[static_cast<std::size_t>(index)].Patterns;
        if (auto* files = raw->findChild<QFileSystemModel*>())
            files->setNameFilters(patterns);
        // The suffix is what follows the last dot of the first pattern: "*.csv" gives "csv", so
        // "data" is saved as "data.csv". Opening sets no suffix, so a typed name is taken as it
        // is.
        if (raw->acceptMode() == QFileDialog::AcceptSave && !patterns.isEmpty())
            raw->setDefaultSuffix(patterns.first().section(QLatin1Char('.'), -1));
    };
    // A type picked by the user arrives as display text and is turned into an index; a text not
    // found gives -1, which apply ignores.
    QObject::connect(raw, &QFileDialog::filterSelected, raw,
                     [raw, apply](const QString& name) { apply(static_cast<int>(raw->nameFilters().indexOf(name))); });
    // selectNameFilter() changes the type without filterSelected and then puts Qt's reading
    // of the patterns into the file list: put the real ones back once the event loop runs.
    if (auto* types = raw->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        QObject::connect(types, &QComboBox::currentIndexChanged, raw, apply, Qt::QueuedConnection);
    // With three types, 2 selects the entry at position 1, while 0 or 4 falls back to the first.
    const int initial = filterIndex >= 1 && filterIndex <= static_cast<int>(names.size()) ? filterIndex - 1 : 0;
    if (!names.isEmpty())
        dialog->selectNameFilter(names[initial]);
    // The queued call has not run yet, so this direct one makes the patterns and suffix right from
    // the start. With no entries it does nothing.
    apply(initial);
    return dialog;
}

// A selected type that is not in the list gives 0, since indexOf returns -1.
int ChosenFilterIndex(const QFileDialog& dialog)
{
    return static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1;
}

namespace {

std::optional<TFileChoice> RunFileDialog(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return TFileChoice{dialog.selectedFiles().first(), ChosenFilterIndex(dialog)};
}

} // namespace

std::optional<TFileChoice> TQtDialogs::OpenFile(const QString& filter, int filterIndex)
{
    const auto dialog = CreateFileDialog(m_owner, filter, filterIndex, QFileDialog::AcceptOpen);
    return RunFileDialog(*dialog);
}

std::optional<TFileChoice> TQtDialogs::SaveFile(const QString& filter, int filterIndex, const QString&,
                                                const QString& title, const QString& initialPath)
{
    // The chosen type's own extension is what a name without one gets (see CreateFileDialog).
    const auto dialog = CreateFileDialog(m_owner, filter, filterIndex, QFileDialog::AcceptSave);
    // Must follow CreateFileDialog, which has already set the general save title.
    dialog->setWindowTitle(title);
    if (!initialPath.isEmpty())
        dialog->selectFile(initialPath);
    return RunFileDialog(*dialog);
}

} // namespace quillon::ui
