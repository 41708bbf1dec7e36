#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QColor>
#include <QFont>
#include <QPrinter>
#include <QString>
#include <QStringList>

#include "io/Cancelled.h"
#include "tests/support/RecordingProgress.h"
#include "ui/Dialogs.h"

namespace quillon::testing {

// A Dialogs double for headless handler tests: answers come from a script planned by the
// test, and every text, caption and dialog request is recorded in order.
class TScriptedDialogs final : public ui::IDialogs {
public:
    enum class TKind { Message, Question, Error, OpenFile, SaveFile, Color, Font, Find, Replace, About, Print, Sort, List, Split, Text };

    struct TRecord {
        TKind Kind;
        QString Text;      // message or question text; the filter text for file dialogs
        QString Caption;   // caption; the default extension for the save dialog
        int FilterIndex = 0;
        bool WithCancel = false;
        QFont InitialFont = QFont();   // what the font dialog started at
        QString Title = QString();     // the save dialog's
        QColor InitialColor = QColor(); // what the colour dialog, or the font dialog's colour, started at
        QStringList Items = QStringList(); // the Sort dialog's columns, a list's names
        grid::TSortKeys InitialKeys = {};  // what the Sort dialog started at
        QString InitialPath = QString();   // where the save dialog started
        ui::TAnswer ByDefault = ui::TAnswer::Yes; // a question's answer on Enter
    };

    // Planned answers, used in order. Running out of them fails the test loudly.
    void PlanAnswer(ui::TAnswer answer) { m_answers.push_back(answer); }
    void PlanFile(const QString& fileName, int filterIndex) { m_files.push_back(ui::TFileChoice{fileName, filterIndex}); }
    void PlanFileCancel() { m_files.push_back(std::nullopt); }
    // A colour or font the user picks; none for a cancelled dialog. A font planned without a
    // colour leaves the colour the dialog started at.
    void PlanColor(std::optional<QColor> color) { m_colors.push_back(color); }
    void PlanFont(std::optional<QFont> font)
    {
        m_fonts.push_back(font ? std::optional<TPlannedFont>(TPlannedFont{*font, std::nullopt}) : std::nullopt);
    }
    void PlanFont(const QFont& font, const QColor& color) { m_fonts.push_back(TPlannedFont{font, color}); }
    // The keys the user sets in the Sort dialog; none for a cancel.
    void PlanSortKeys(std::optional<grid::TSortKeys> keys) { m_sortKeys.push_back(std::move(keys)); }
    // The index the user picks in a list; none for a cancel.
    void PlanListChoice(std::optional<int> index) { m_listChoices.push_back(index); }
    // What the user enters in the Split column dialog, or in a text box; none for a cancel.
    void PlanSplit(std::optional<ui::TSplitRequest> request) { m_splits.push_back(std::move(request)); }
    void PlanText(std::optional<QString> text) { m_texts.push_back(std::move(text)); }
    // The button pressed in a question of several (its index; -1: the box was closed).
    void PlanChoice(int button) { m_choices.push_back(button); }

    [[nodiscard]] const std::vector<TRecord>& Records() const { return m_records; }
    [[nodiscard]] bool AllAnswersUsed() const
    {
        return m_answers.empty() && m_files.empty() && m_colors.empty() && m_fonts.empty() && m_progressPlans.empty()
               && m_sortKeys.empty() && m_listChoices.empty() && m_choices.empty() && m_splits.empty()
               && m_texts.empty();
    }
    void ClearRecords() { m_records.clear(); }

    void ShowMessage(const QString& text, const QString& caption) override
    {
        m_records.push_back({TKind::Message, text, caption});
    }

    using ui::IDialogs::Ask;
    ui::TAnswer Ask(const QString& text, const QString& caption, bool withCancel, ui::TAnswer byDefault) override
    {
        TRecord record{TKind::Question, text, caption, 0, withCancel};
        record.ByDefault = byDefault;
        m_records.push_back(record);
        return PlannedAnswer(text);
    }

    int Choose(const QString& text, const QString& caption, const QStringList& buttons, int /*defaultButton*/) override
    {
        TRecord record{TKind::Question, text, caption};
        record.Items = buttons;
        m_records.push_back(record);
        return Next(m_choices, "question");
    }

    void ShowError(const QString& text) override { m_records.push_back({TKind::Error, text, QString()}); }

    std::optional<ui::TFileChoice> OpenFile(const QString& filter, int filterIndex) override
    {
        m_records.push_back({TKind::OpenFile, filter, QString(), filterIndex});
        return Next(m_files, "file dialog");
    }

    std::optional<ui::TFileChoice> SaveFile(const QString& filter, int filterIndex, const QString& defaultExt,
                                            const QString& title, const QString& initialPath) override
    {
        TRecord record{TKind::SaveFile, filter, defaultExt, filterIndex, false, QFont(), title};
        record.InitialPath = initialPath;
        m_records.push_back(record);
        return Next(m_files, "file dialog");
    }

    std::optional<QColor> ChooseColor(const QColor& initial) override
    {
        m_records.push_back({TKind::Color, QString(), QString(), 0, false, QFont(), QString(), initial});
        return Next(m_colors, "colour dialog");
    }

    std::optional<ui::TFontChoice> ChooseFont(const ui::TFontChoice& initial) override
    {
        m_records.push_back({TKind::Font, QString(), QString(), 0, false, initial.Font, QString(), initial.Color});
        const std::optional<TPlannedFont> planned = Next(m_fonts, "font dialog");
        if (!planned)
            return std::nullopt;
        return ui::TFontChoice{planned->Font, planned->Color.value_or(initial.Color)};
    }

    void ShowFindDialog(std::function<void(const ui::TFindRequest&)> find) override
    {
        m_records.push_back({TKind::Find, QString(), QString()});
        m_find = std::move(find);
    }
    void ShowReplaceDialog(std::function<void(ui::TReplaceAction, const ui::TReplaceRequest&)> act,
                           std::function<bool()> severalCellsSelected) override
    {
        m_records.push_back({TKind::Replace, QString(), QString()});
        m_replace = std::move(act);
        m_severalCellsSelected = std::move(severalCellsSelected);
    }
    // What the replace dialog would show as its scope now: whether several cells are selected.
    [[nodiscard]] bool ReplaceScopeIsSelection() const
    {
        if (!m_severalCellsSelected)
            throw std::logic_error("replace dialog not shown");
        return m_severalCellsSelected();
    }
    std::optional<grid::TSortKeys> ChooseSortKeys(const QStringList& columns, const grid::TSortKeys& initial) override
    {
        TRecord record{TKind::Sort, QString(), QString()};
        record.Items = columns;
        record.InitialKeys = initial;
        m_records.push_back(record);
        return Next(m_sortKeys, "Sort dialog");
    }
    std::optional<int> ChooseFromList(const QString& title, const QString& label, const QStringList& names,
                                      int current) override
    {
        TRecord record{TKind::List, label, title, current};
        record.Items = names;
        m_records.push_back(record);
        return Next(m_listChoices, "list");
    }
    // The split dialog's record holds the delimiter it started at, and "regex" as its caption
    // when its box started ticked; a text box's, its label, title and starting text.
    std::optional<ui::TSplitRequest> AskSplit(const ui::TSplitRequest& initial) override
    {
        m_records.push_back({TKind::Split, initial.Delimiter, initial.RegularExpression ? QStringLiteral("regex") : QString()});
        return Next(m_splits, "Split dialog");
    }
    std::optional<QString> AskText(const QString& title, const QString& label, const QString& initial) override
    {
        TRecord record{TKind::Text, label, title};
        record.InitialPath = initial;
        m_records.push_back(record);
        return Next(m_texts, "text box");
    }
    // The print dialog: the printer the test planned prints to a PDF file; a planned cancel
    // (an empty file name) ends the command.
    void PlanPrintToFile(const QString& pdfFile) { m_printFiles.push_back(pdfFile); }
    bool ChoosePrinter(QPrinter& printer) override
    {
        m_records.push_back({TKind::Print, QString(), QString()});
        const QString file = Next(m_printFiles, "print dialog");
        if (file.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    }

    void ShowAboutBox() override { m_records.push_back({TKind::About, QString(), QString()}); }

    // Progress dialogs are kept apart from the records above, which list what the user had
    // to answer: one entry per progress started, in order.
    struct TProgressRecord {
        QString Label;
        TReports Reports = {};
        bool Cancelled = false;
        bool Ended = false; // the command let go of it
    };
    // What the user does in the next progress started: cancels at its `cancelAtReport`-th
    // report (from 1; 0 never), and `atFirstReport` runs at its first report, as an event the
    // dialog lets through would. Progresses without a plan run to the end.
    void PlanProgress(int cancelAtReport, std::function<void()> atFirstReport = {})
    {
        m_progressPlans.push_back({cancelAtReport, std::move(atFirstReport)});
    }
    [[nodiscard]] const std::vector<TProgressRecord>& Progresses() const { return m_progresses; }
    void ClearProgresses() { m_progresses.clear(); }

    std::unique_ptr<io::IProgress> StartProgress(const QString& label) override
    {
        m_progresses.push_back({label});
        TProgressPlan plan;
        if (!m_progressPlans.empty()) {
            plan = std::move(m_progressPlans.front());
            m_progressPlans.pop_front();
        }
        return std::make_unique<TScriptedProgress>(*this, m_progresses.size() - 1, std::move(plan));
    }

    // The user presses Find in the dialog that was shown.
    void PressFind(const QString& text, bool matchCase)
    {
        if (!m_find)
            throw std::logic_error("find dialog not shown");
        m_find({text, matchCase});
    }

    // The user presses one of the replace dialog's buttons.
    void PressReplace(ui::TReplaceAction action, const ui::TReplaceRequest& request)
    {
        if (!m_replace)
            throw std::logic_error("replace dialog not shown");
        m_replace(action, request);
    }

private:
    ui::TAnswer PlannedAnswer(const QString& text)
    {
        if (m_answers.empty())
            throw std::logic_error("unplanned question: " + text.toStdString());
        const ui::TAnswer answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    struct TPlannedFont {
        QFont Font;
        std::optional<QColor> Color;
    };

    struct TProgressPlan {
        int CancelAtReport = 0;
        std::function<void()> AtFirstReport;
    };

    class TScriptedProgress final : public io::IProgress {
    public:
        TScriptedProgress(TScriptedDialogs& owner, std::size_t index, TProgressPlan plan)
            : m_owner(owner), m_index(index), m_plan(std::move(plan))
        {
        }
        ~TScriptedProgress() override { Record().Ended = true; }

        void Advance(std::uint64_t done, std::uint64_t total) override
        {
            Record().Reports.emplace_back(done, total);
            const int reports = static_cast<int>(Record().Reports.size());
            if (reports == 1 && m_plan.AtFirstReport)
                m_plan.AtFirstReport();
            if (reports == m_plan.CancelAtReport) {
                Record().Cancelled = true;
                throw io::ECancelled();
            }
        }

    private:
        // By index: the action run at the first report may start progresses of its own.
        TProgressRecord& Record() { return m_owner.m_progresses[m_index]; }

        TScriptedDialogs& m_owner;
        std::size_t m_index;
        TProgressPlan m_plan;
    };

    template <typename T>
    static T Next(std::deque<T>& planned, const char* what)
    {
        if (planned.empty())
            throw std::logic_error(std::string("unplanned ") + what);
        T next = planned.front();
        planned.pop_front();
        return next;
    }

    std::deque<ui::TAnswer> m_answers;
    std::deque<int> m_choices;
    std::deque<std::optional<ui::TFileChoice>> m_files;
    std::deque<std::optional<QColor>> m_colors;
    std::deque<std::optional<TPlannedFont>> m_fonts;
    std::function<void(const ui::TFindRequest&)> m_find;
    std::function<void(ui::TReplaceAction, const ui::TReplaceRequest&)> m_replace;
    std::function<bool()> m_severalCellsSelected;
    std::deque<std::optional<grid::TSortKeys>> m_sortKeys;
    std::deque<std::optional<int>> m_listChoices;
    std::deque<QString> m_printFiles;
    std::deque<std::optional<ui::TSplitRequest>> m_splits;
    std::deque<std::optional<QString>> m_texts;
    std::vector<TRecord> m_records;
    std::deque<TProgressPlan> m_progressPlans;
    std::vector<TProgressRecord> m_progresses;
};

} // namespace quillon::testing
