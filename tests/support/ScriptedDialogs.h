#pragma once

#include <deque>
#include <optional>
#include <stdexcept>
#include <vector>

#include <QString>

#include "ui/Dialogs.h"

namespace quillon::testing {

// A Dialogs double for headless handler tests: answers come from a script planned by the
// test, and every text, caption and dialog request is recorded in order.
class TScriptedDialogs final : public ui::IDialogs {
public:
    enum class TKind { Message, Question, Error, OpenFile, SaveFile };

    struct TRecord {
        TKind Kind;
        QString Text;      // message or question text; the filter text for file dialogs
        QString Caption;   // caption; the default extension for the save dialog
        int FilterIndex = 0;
        bool WithCancel = false;
    };

    // Planned answers, used in order. Running out of them fails the test loudly.
    void PlanAnswer(ui::TAnswer answer) { m_answers.push_back(answer); }
    void PlanFile(const QString& fileName, int filterIndex) { m_files.push_back(ui::TFileChoice{fileName, filterIndex}); }
    void PlanFileCancel() { m_files.push_back(std::nullopt); }

    [[nodiscard]] const std::vector<TRecord>& Records() const { return m_records; }
    [[nodiscard]] bool AllAnswersUsed() const { return m_answers.empty() && m_files.empty(); }
    void ClearRecords() { m_records.clear(); }

    void ShowMessage(const QString& text, const QString& caption) override
    {
        m_records.push_back({TKind::Message, text, caption});
    }

    ui::TAnswer Ask(const QString& text, const QString& caption, bool withCancel) override
    {
        m_records.push_back({TKind::Question, text, caption, 0, withCancel});
        if (m_answers.empty())
            throw std::logic_error("unplanned question: " + text.toStdString());
        const ui::TAnswer answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

    void ShowError(const QString& text) override { m_records.push_back({TKind::Error, text, QString()}); }

    std::optional<ui::TFileChoice> OpenFile(const QString& filter, int filterIndex) override
    {
        m_records.push_back({TKind::OpenFile, filter, QString(), filterIndex});
        return NextFile();
    }

    std::optional<ui::TFileChoice> SaveFile(const QString& filter, int filterIndex, const QString& defaultExt) override
    {
        m_records.push_back({TKind::SaveFile, filter, defaultExt, filterIndex});
        return NextFile();
    }

private:
    std::optional<ui::TFileChoice> NextFile()
    {
        if (m_files.empty())
            throw std::logic_error("unplanned file dialog");
        auto choice = m_files.front();
        m_files.pop_front();
        return choice;
    }

    std::deque<ui::TAnswer> m_answers;
    std::deque<std::optional<ui::TFileChoice>> m_files;
    std::vector<TRecord> m_records;
};

} // namespace quillon::testing
