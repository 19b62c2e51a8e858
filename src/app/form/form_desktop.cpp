/*
 * Runs the program's radio dialog over a list of options and turns its answer into a zero-based
 * index, or nullopt.
 */
#include "form/form_desktop.h"

#include "form/U64INRA.h"

#include <memory>

std::optional<int> FormDesktop::chooseOption(QWidget* parent, const QString& caption,
                                             const QStringList& options, int preselected)
{
    Tin_radiodialog dialog(parent);
    dialog.Choices = std::make_unique<QStringList>(options);
    // The dialog counts from 1, so preselected 0 is passed as 1.
    dialog.SetupChoice(caption, int(options.size()), quint16(preselected + 1));
    dialog.exec();
    qint16 choice = 0;
    bool cancelled = false;
    dialog.GetChoice(choice, cancelled);
    // A choice below 1 counts as none; otherwise a choice of 3 comes back as index 2.
    if (cancelled || choice < 1)
        return std::nullopt;
    return choice - 1;
}
