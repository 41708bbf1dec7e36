#pragma once

#include <QDialog>

#include "ui/Dialogs.h"

class QCheckBox;
class QLineEdit;

namespace quillon::ui {

// The Split column dialog: the delimiter and whether it is a regular expression. OK stays
// out of reach while the delimiter is empty.
class TSplitDialog : public QDialog {
    Q_OBJECT

public:
    explicit TSplitDialog(const TSplitRequest& initial, QWidget* parent = nullptr);

    [[nodiscard]] TSplitRequest Request() const;

private:
    QLineEdit* m_delimiter;
    QCheckBox* m_regex;
};

} // namespace quillon::ui
