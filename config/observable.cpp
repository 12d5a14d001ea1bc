// Gives the change signal of every Observable its one definition.
#include "config/observable.h"
