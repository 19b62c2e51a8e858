#pragma once

#include "platform/desktop.h"

// The order program's desktop: the system's, offering options in the program's own choice
// dialog.
class FormDesktop : public SystemDesktop {
public:
    // Runs the choice dialog. Its close box is no cancel: the selected option counts.
    std::optional<int> chooseOption(QWidget* parent, const QString& caption,
                                    const QStringList& options, int preselected) override;
};
