#pragma once

#include <QString>

#include "ui/Dialogs.h"
#include "ui/FileCommands.h"
#include "view/RecoveryJournal.h"
#include "view/StringGrid.h"

namespace quillon::ui {

struct TLeftJournal;

// At the start: the journals that programs which did not end normally left in the recovery
// folder (those no live program holds), each offered to the user: Recover makes its table
// again in this window (its changes on the undo history, the table modified and tied to its
// file), Discard removes it, Later keeps it for the next start.
class TRecoveryCommands {
public:
    TRecoveryCommands(view::TStringGrid& grid, TFileCommands& files, view::TRecoveryJournal& journal, IDialogs& dialogs)
        : m_grid(grid), m_files(files), m_journal(journal), m_dialogs(dialogs)
    {
    }

    // Asks about the journals left behind, newest first, until one is recovered.
    void OfferRecovery();

private:
    // True when the table was made again from it.
    bool Offer(TLeftJournal& left);
    bool Recover(TLeftJournal& left, bool fileAsItWas);

    view::TStringGrid& m_grid;
    TFileCommands& m_files;
    view::TRecoveryJournal& m_journal;
    IDialogs& m_dialogs;
};

} // namespace quillon::ui
