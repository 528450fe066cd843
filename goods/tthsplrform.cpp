// The return line dialog is the purchase line dialog in its return direction.
#include "goods/tthsplrform.h"
