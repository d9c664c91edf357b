#include "demo/Demo.h"
#include "render/View.h"
