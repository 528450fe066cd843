// The purchase-return window is the purchase window in its return direction.
#include "goods/tspthform.h"
