#pragma once

#include <QDialog>

namespace quillon::ui {

// The about box: made at each use, shown modally over the window, closed with the window's
// close button.
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* owner);
};

} // namespace quillon::ui
