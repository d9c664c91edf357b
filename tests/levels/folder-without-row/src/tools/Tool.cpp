#include "rom/Image.h"
