#pragma once

#include <memory>

#include <QFileDialog>
#include <QPointer>

#include "ui/Dialogs.h"

namespace quillon::ui {

// The dialogs as the user sees them, built on Qt's message boxes and file dialog.
class TQtDialogs final : public IDialogs {
public:
    explicit TQtDialogs(QWidget* owner = nullptr) : m_owner(owner) {}
    // The window the dialogs are shown over.
    void SetOwner(QWidget* owner) { m_owner = owner; }

    void ShowMessage(const QString& text, const QString& caption) override;
    using IDialogs::Ask;
    [[nodiscard]] TAnswer Ask(const QString& text, const QString& caption, bool withCancel, TAnswer byDefault) override;
    [[nodiscard]] int Choose(const QString& text, const QString& caption, const QStringList& buttons,
                             int defaultButton) override;
    void ShowError(const QString& text) override;
    [[nodiscard]] std::optional<TFileChoice> OpenFile(const QString& filter, int filterIndex) override;
    [[nodiscard]] std::optional<TFileChoice> SaveFile(const QString& filter, int filterIndex,
                                                      const QString& defaultExt, const QString& title,
                                                      const QString& initialPath) override;
    [[nodiscard]] std::optional<QColor> ChooseColor(const QColor& initial) override;
    [[nodiscard]] std::optional<TFontChoice> ChooseFont(const TFontChoice& initial) override;
    void ShowFindDialog(std::function<void(const TFindRequest&)> find) override;
    void ShowReplaceDialog(std::function<void(TReplaceAction, const TReplaceRequest&)> act,
                           std::function<bool()> severalCellsSelected) override;
    [[nodiscard]] std::optional<grid::TSortKeys> ChooseSortKeys(const QStringList& columns,
                                                                const grid::TSortKeys& initial) override;
    [[nodiscard]] std::optional<int> ChooseFromList(const QString& title, const QString& label,
                                                    const QStringList& names, int current) override;
    [[nodiscard]] std::optional<TSplitRequest> AskSplit(const TSplitRequest& initial) override;
    [[nodiscard]] std::optional<QString> AskText(const QString& title, const QString& label,
                                                 const QString& initial) override;
    [[nodiscard]] bool ChoosePrinter(QPrinter& printer) override;
    void ShowAboutBox() override;
    [[nodiscard]] std::unique_ptr<io::IProgress> StartProgress(const QString& label) override;

private:
    QWidget* m_owner;
    QPointer<class TFindDialog> m_findDialog;
    std::function<void(const TFindRequest&)> m_find;
    QPointer<class TReplaceDialog> m_replaceDialog;
    std::function<void(TReplaceAction, const TReplaceRequest&)> m_replace;
};

// A file dialog that shows the entries of `filter` exactly as written and filters by their
// patterns. A name typed without an extension gets the chosen type's extension.
[[nodiscard]] std::unique_ptr<QFileDialog> CreateFileDialog(QWidget* owner, const QString& filter, int filterIndex,
                                                            QFileDialog::AcceptMode mode);

// The font dialog finds a font's style by its name and takes the first one the face lists
// when the font carries none ("Oblique" before "Book" in DejaVu Sans), so that OK alone would
// make a regular font italic. The font goes in as the face it is shown in with that face's
// name for its style, and comes back as plain flags that the settings can hold.
[[nodiscard]] QFont FontForDialog(const QFont& font);
[[nodiscard]] QFont FontFromDialog(const QFont& font);

// The 1-based index of the type chosen in a dialog made by CreateFileDialog.
[[nodiscard]] int ChosenFilterIndex(const QFileDialog& dialog);

} // namespace quillon::ui
