// The editor's window at each command on a big table: the peak resident memory (VmHWM, reset
// before each command) and the time of the command, run as the menus run them, with the real
// progress dialog and answers planned in place of the user's.
//
//   BM_WindowCommands/<file>  <command>_gb the peak while the command ran (the open table
//                    included), <command>_s its time. Commands in this order: open, find
//                    (a text in no cell), filter (the city column, "Tromsø"), filter_off,
//                    replace (Replace all of a text in no cell), sort_text (by last name),
//                    sort_text_undo, sort_number (by price, as numbers), sort_number_undo,
//                    duplicates ("Remove duplicate rows": none), save (Save as, a copy in
//                    the temporary folder, removed afterwards).
//
//   0  rows-1m.csv   100 MB   1  rows-10m.csv  1 GB   2  rows-100m.csv  10 GB (make-data --huge)
// <file> 0 and 1 are left on disk as the 10 GB one is, so that the three show the same paths.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>

#include "BenchApplication.h"
#include "BenchSupport.h"
#include "BenchWindow.h"
#include "grid/files/TableOnDisk.h"
#include "ui/Dialogs.h"
#include "ui/FormMain.h"
#include "ui/QtDialogs.h"

using namespace quillon;
using namespace quillon::bench;

namespace {

constexpr const char* NoSuchText = "no cell holds this text";

// Every question gets its planned answer at once; progress is the real dialog.
class TPlannedDialogs final : public ui::IDialogs {
public:
    void ShowMessage(const QString&, const QString&) override {}
    ui::TAnswer Ask(const QString&, const QString&, bool, ui::TAnswer) override { return ui::TAnswer::Yes; }
    int Choose(const QString&, const QString&, const QStringList&, int defaultButton) override { return defaultButton; }
    void ShowError(const QString&) override {}
    std::optional<ui::TFileChoice> OpenFile(const QString&, int) override { return std::nullopt; }
    std::optional<ui::TFileChoice> SaveFile(const QString&, int filterIndex, const QString&, const QString&,
                                            const QString&) override
    {
        return ui::TFileChoice{SavedAs, filterIndex};
    }
    std::optional<QColor> ChooseColor(const QColor&) override { return std::nullopt; }
    std::optional<ui::TFontChoice> ChooseFont(const ui::TFontChoice&) override { return std::nullopt; }
    // The dialogs stay open without waiting, as the real ones do; their buttons are pressed
    // once the command that showed them has returned.
    void ShowFindDialog(std::function<void(const ui::TFindRequest&)> find) override { m_find = std::move(find); }
    void ShowReplaceDialog(std::function<void(ui::TReplaceAction, const ui::TReplaceRequest&)> act,
                           std::function<bool()>) override
    {
        m_replace = std::move(act);
    }
    void PressFind() { m_find({QString::fromLatin1(NoSuchText), false}); }
    void PressReplaceAll()
    {
        ui::TReplaceRequest request;
        request.Text = QString::fromLatin1(NoSuchText);
        request.Replacement = QStringLiteral("x");
        m_replace(ui::TReplaceAction::ReplaceAll, request);
    }
    std::optional<grid::TSortKeys> ChooseSortKeys(const QStringList&, const grid::TSortKeys&) override
    {
        return SortKeys;
    }
    std::optional<int> ChooseFromList(const QString&, const QString&, const QStringList&, int current) override
    {
        return current;
    }
    std::optional<ui::TSplitRequest> AskSplit(const ui::TSplitRequest&) override { return std::nullopt; }
    std::optional<QString> AskText(const QString&, const QString&, const QString&) override { return std::nullopt; }
    bool ChoosePrinter(QPrinter&) override { return false; }
    void ShowAboutBox() override {}
    std::unique_ptr<io::IProgress> StartProgress(const QString& label) override { return m_qt.StartProgress(label); }

    void SetOwner(QWidget* owner) { m_qt.SetOwner(owner); }
    grid::TSortKeys SortKeys;
    QString SavedAs;

private:
    ui::TQtDialogs m_qt;
    std::function<void(const ui::TFindRequest&)> m_find;
    std::function<void(ui::TReplaceAction, const ui::TReplaceRequest&)> m_replace;
};

class TCommandMeter {
public:
    explicit TCommandMeter(benchmark::State& state) : m_state(state) {}
    template <typename Command>
    void Run(const char* name, Command command)
    {
        QApplication::processEvents();
        ReleaseFreeMemory();
        ResetPeakRss();
        const auto start = std::chrono::steady_clock::now();
        command();
        QApplication::processEvents();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        m_state.counters[std::string(name) + "_s"] = seconds;
        m_state.counters[std::string(name) + "_gb"] = static_cast<double>(ProcStatusBytes("VmHWM")) / 1e9;
    }

private:
    benchmark::State& m_state;
};

void BM_WindowCommands(benchmark::State& state)
{
    StartApplication();
    const std::string path = BigDataFile(static_cast<int>(state.range(0)));
    std::int64_t size = 0;
    if (!RequireDataFile(state, path, size))
        return;
    const grid::TLeaveOnDisk onDisk(0);
    for (auto _ : state) {
        const QTemporaryDir folder;
        TPlannedDialogs dialogs;
        dialogs.SavedAs = folder.filePath(QStringLiteral("saved.csv"));
        auto form = ShownWindow(dialogs, folder);
        view::TStringGrid& grid = form->StringGrid1();
        const auto trigger = [&](const char* action) { return [&form, action] { form->Action(QString::fromLatin1(action))->trigger(); }; };
        TCommandMeter meter(state);
        meter.Run("open", [&] { form->OpenFromCommandLine(QString::fromStdString(path)); });
        form->Action(QStringLiteral("MenuItemSearch"))->trigger();
        meter.Run("find", [&] { dialogs.PressFind(); });
        meter.Run("filter", [&] { grid.Filter().SetRowFilter(grid::TRowFilter{"Tromsø", 3}); });
        meter.Run("filter_off", [&] { grid.Filter().SetRowFilter(std::nullopt); });
        form->Action(QStringLiteral("MenuItemReplace"))->trigger();
        meter.Run("replace", [&] { dialogs.PressReplaceAll(); });
        dialogs.SortKeys = {{2, true, grid::TSortKind::Text}};
        meter.Run("sort_text", trigger("MenuItemSortDialog"));
        meter.Run("sort_text_undo", trigger("MenuItemUndo"));
        dialogs.SortKeys = {{4, true, grid::TSortKind::Number}};
        meter.Run("sort_number", trigger("MenuItemSortDialog"));
        meter.Run("sort_number_undo", trigger("MenuItemUndo"));
        meter.Run("duplicates", trigger("MenuItemRemoveDuplicateRows"));
        meter.Run("save", trigger("MenuItemSaveAs"));
        state.counters["on_disk"] = grid.Table().Rows().OnFile() ? 1 : 0;
        std::filesystem::remove(dialogs.SavedAs.toStdString());
        // The answers say Yes to closing without saving.
        form.reset();
    }
}

} // namespace

BENCHMARK(BM_WindowCommands)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK_MAIN();
