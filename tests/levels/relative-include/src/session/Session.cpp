#include "../demo/Demo.h"
