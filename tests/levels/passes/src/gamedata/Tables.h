#pragma once
// Tables.h is drawn by the editor (#include "ui/Window.h" in a comment is no include).
#include "../rom/Image.h"
