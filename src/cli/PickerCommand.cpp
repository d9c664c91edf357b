/*
 * Hands the shared room-picture runner a description of the picker command and a callback that
 * draws the picture from the prepared view.
 */
#include "cli/Commands.h"
#include "cli/DrawingCommand.h"
#include "render/TilePicker.h"

namespace korvu::cli {

int RunPicker(const QStringList& arguments) {
    const DrawingCommand command{
        .usage = QStringLiteral("picker ROM --room N -o OUT.png [--entrance-blockset E] [--page P] "
                                "[--selected T] [--grid G]"),
        .description =
            QStringLiteral("Draws the tile picker as the editor shows it for room N, on page P with "
                           "tile T selected, and writes it as a 224x608 PNG."),
        .options = {option::Room(), option::EntranceBlockset(), option::Page(), option::Selected(),
                    option::Grid()},
        .roomRequired = true,
        .output = OnePngOutput(),
    };
    // The callback only reads the view. The tiles come from the shown room's graphics, the page
    // and selection from the picker state, and of the view's options just `grid` is used.
    return RunRoomPictureCommand(arguments, command, [](const DocumentView& view) {
        return RenderTilePicker(view.Data(), view.Room().graphics, view.Picker(), view.Options().grid);
    });
}

} // namespace korvu::cli
