// The exchange statistics are the consumption statistics window over 兑换商品.
#include "statistics/tdhsptjform.h"
