/*
 * Describes the render command, with its copy and paint options, to the shared room-picture runner
 * and supplies the callback that turns the resulting view into a picture.
 */
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/DrawingCommand.h"
#include "render/RoomView.h"

namespace korvu::cli {

int RunRender(const QStringList& arguments) {
    const DrawingCommand command{
        .usage = QStringLiteral(
            "render ROM --room N -o OUT.png [--entrance-blockset E] [--show LIST] "
            "[--grid G] [--copy-from R] [--paint L:X:Y:T ...] [--paint-cell L:COL:ROW:Q:T ...]"),
        .description =
            QStringLiteral("Shows room N as the editor does, applies the copy and the paints, draws "
                           "the room view and writes it as a 512x512 PNG."),
        .options = {option::Room(), option::EntranceBlockset(), option::Show(), option::Grid(),
                    option::CopyFrom()},
        .paints = true,
        .roomRequired = true,
        .output = OnePngOutput(),
    };
    return RunRoomPictureCommand(arguments, command, [](const DocumentView& view) {
        // Has to come before the rendering, because the room view can draw sprite names as text,
        // and Qt needs its GUI application running for fonts.
        StartGuiForNames(view);
        return RenderRoomView(view.Data(), view.Room(), view.Options());
    });
}

} // namespace korvu::cli
