#pragma once
#include "rom/Image.h"

#include "ui/Window.h" // the one include that breaks the levels

#include <vector>
