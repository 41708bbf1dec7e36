#pragma once

#include <string>

#include <QString>

#include "grid/model/RecordBytes.h"

namespace quillon::grid {

// Where the table writes down each change as it makes it, so that the changes can be made
// again after the program ended without a save. A change comes as its record (see
// TTableChange::Encode), between the start and the end of its step; an empty record is a
// change that cannot be written down.
class IChangeJournal {
public:
    virtual ~IChangeJournal() = default;

    // False while changes read back from the journal are being made again.
    [[nodiscard]] virtual bool Recording() const = 0;
    virtual void StepBegun(const QString& name) = 0;
    virtual void ChangeMade(TChangeRecord record) = 0;
    virtual void StepEnded() = 0;
    // Whether row 0 is the header decides how later changes treat it.
    virtual void HeaderRowSet(bool on) = 0;
};

} // namespace quillon::grid
