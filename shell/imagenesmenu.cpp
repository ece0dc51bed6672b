#include "shell/imagenesmenu.h"

#include <QApplication>
#include <QStyle>

namespace lib {

namespace {

// In stored order: index 1 is the first entry.
const QStyle::StandardPixmap kImagenes[] = {
    QStyle::SP_DirIcon,                 // 1 folder
    QStyle::SP_FileIcon,                // 2 document
    QStyle::SP_FileDialogDetailedView,  // 3 list
    QStyle::SP_FileDialogContentsView,  // 4 contents
    QStyle::SP_ComputerIcon,            // 5 computer
    QStyle::SP_DesktopIcon,             // 6 desktop
    QStyle::SP_DriveHDIcon,             // 7 disk
    QStyle::SP_DriveNetIcon,            // 8 network
    QStyle::SP_DirHomeIcon,             // 9 home
    QStyle::SP_DialogSaveButton,        // 10 save
    QStyle::SP_DialogOpenButton,        // 11 open
    QStyle::SP_BrowserReload,           // 12 reload
    QStyle::SP_MessageBoxInformation,   // 13 information
    QStyle::SP_MessageBoxQuestion,      // 14 question
    QStyle::SP_MessageBoxWarning,       // 15 warning
    QStyle::SP_DialogHelpButton,        // 16 help
    QStyle::SP_FileDialogListView,      // 17 small list
    QStyle::SP_DialogApplyButton,       // 18 tick
    QStyle::SP_TrashIcon,               // 19 bin
    QStyle::SP_DirLinkIcon,             // 20 linked folder
};

} // namespace

int cantidadImagenesMenu() { return int(std::size(kImagenes)); }

QIcon imagenMenu(int indice)
{
    if (indice < 1 || indice > cantidadImagenesMenu() || !QApplication::style())
        return {};
    return QApplication::style()->standardIcon(kImagenes[indice - 1]);
}

} // namespace lib
