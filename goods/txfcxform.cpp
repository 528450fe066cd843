// The sales query is the purchase query window over member consumption.
#include "goods/txfcxform.h"
