#include "platform/ui/grid.h"
