#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include "io/Progress.h"
#include "grid/sort/SortKey.h"

class QPrinter;

namespace quillon::ui {

enum class TAnswer { Yes, No, Cancel };

// A file chosen in a file dialog and the 1-based index of the file type chosen with it.
struct TFileChoice {
    QString FileName;
    int FilterIndex = 0;
};

// What the find dialog asks for when its Find button is pressed.
struct TFindRequest {
    QString Text;
    bool MatchCase = false;
};

// What the replace dialog holds when one of its buttons is pressed, and which button.
// InSelection: Replace all works in the selected cells, else in the whole table.
struct TReplaceRequest {
    QString Text;
    QString Replacement;
    bool MatchCase = false;
    bool WholeCell = false;
    bool RegularExpression = false;
    bool InSelection = false;
};
enum class TReplaceAction { FindNext, Replace, ReplaceAll };

// What the Split column dialog asks: the text the cells are cut at, or a regular expression.
struct TSplitRequest {
    QString Delimiter;
    bool RegularExpression = false;
};

// A font and the colour its text is drawn in, as the font dialog shows and gives them.
struct TFontChoice {
    QFont Font;
    QColor Color;
};

// Every question, message and dialog the main window shows goes through here, so that
// the handlers can be tested headless with their exact texts.
class IDialogs {
public:
    virtual ~IDialogs() = default;

    // An information box with one OK button.
    virtual void ShowMessage(const QString& text, const QString& caption) = 0;
    // A question with the question icon: Yes and No, and Cancel when `withCancel`; Enter
    // gives `byDefault`, for a question whose Yes loses what another has, No.
    [[nodiscard]] virtual TAnswer Ask(const QString& text, const QString& caption, bool withCancel,
                                      TAnswer byDefault) = 0;
    [[nodiscard]] TAnswer Ask(const QString& text, const QString& caption, bool withCancel)
    {
        return Ask(text, caption, withCancel, TAnswer::Yes);
    }
    // A question answered by one of `buttons` (their texts), `defaultButton` taking Return and
    // the last Escape; the index of the one pressed, or -1 when the box was closed without one.
    [[nodiscard]] virtual int Choose(const QString& text, const QString& caption, const QStringList& buttons,
                                     int defaultButton) = 0;
    // The report of a command that failed.
    virtual void ShowError(const QString& text) = 0;

    // File dialogs. `filter` is a list of "display text|patterns" pairs joined by "|", the
    // patterns of one entry separated by ";"; `filterIndex` is 1-based (0: the first entry).
    [[nodiscard]] virtual std::optional<TFileChoice> OpenFile(const QString& filter, int filterIndex) = 0;
    // The save dialog starts at `initialPath`: a file's name in its folder, or nothing for the
    // dialog's own start.
    [[nodiscard]] virtual std::optional<TFileChoice> SaveFile(const QString& filter, int filterIndex,
                                                              const QString& defaultExt, const QString& title,
                                                              const QString& initialPath) = 0;

    // The colour dialog, titled "Select color" and starting at `initial`; empty when cancelled.
    [[nodiscard]] virtual std::optional<QColor> ChooseColor(const QColor& initial) = 0;
    // The font dialog with its colour, starting at `initial`; empty when cancelled.
    [[nodiscard]] virtual std::optional<TFontChoice> ChooseFont(const TFontChoice& initial) = 0;
    // The find dialog, shown without waiting and left open; each press of its Find button
    // calls `find`. Shown again, the one dialog comes to the front with what it holds.
    virtual void ShowFindDialog(std::function<void(const TFindRequest&)> find) = 0;
    // The replace dialog, shown without waiting and left open like the find dialog; each
    // press of one of its buttons calls `act`. It shows where Replace all works: the selection
    // when `severalCellsSelected` says so as the dialog comes to the front, else the whole
    // table, and the user may choose the other.
    virtual void ShowReplaceDialog(std::function<void(TReplaceAction, const TReplaceRequest&)> act,
                                   std::function<bool()> severalCellsSelected) = 0;
    // The Sort dialog: up to three keys, each a column of `columns` (by their names), a
    // direction and a kind, starting at `initial`; empty when cancelled.
    [[nodiscard]] virtual std::optional<grid::TSortKeys> ChooseSortKeys(const QStringList& columns,
                                                                        const grid::TSortKeys& initial) = 0;
    // A list to choose one of `names` from, titled `title`, starting at `current`; the index
    // chosen, empty when cancelled.
    [[nodiscard]] virtual std::optional<int> ChooseFromList(const QString& title, const QString& label,
                                                            const QStringList& names, int current) = 0;
    // The Split column dialog, starting at `initial`; empty when cancelled.
    [[nodiscard]] virtual std::optional<TSplitRequest> AskSplit(const TSplitRequest& initial) = 0;
    // One line of text asked for under `label`, starting at `initial`; empty when cancelled.
    [[nodiscard]] virtual std::optional<QString> AskText(const QString& title, const QString& label,
                                                         const QString& initial) = 0;
    // The print dialog on `printer`, which it sets up as the user chooses (a printer, or a
    // file); false when cancelled.
    [[nodiscard]] virtual bool ChoosePrinter(QPrinter& printer) = 0;
    // The about box, made anew and shown modally.
    virtual void ShowAboutBox() = 0;
    // The progress of a long command, labelled "Loading name.csv" and the like: shown, modal
    // and with a Cancel button, once the work has taken half a second; gone when destroyed.
    // Its Advance throws csv::ECancelled after the user cancelled.
    [[nodiscard]] virtual std::unique_ptr<io::IProgress> StartProgress(const QString& label) = 0;
};

} // namespace quillon::ui
