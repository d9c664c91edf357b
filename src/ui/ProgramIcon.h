#pragma once
// The program's icon: the PNG sizes rendered from dist/korvu.svg at build time, kept in the Qt resource
// :/icons, for the window, the About box and the application as a whole.
#include <QIcon>

namespace korvu {

QIcon ProgramIcon();

} // namespace korvu
