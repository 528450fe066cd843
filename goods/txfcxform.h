#pragma once
// 商品销售查询: the query window over member consumption, summed into 商品销售汇总.
#include "goods/tjhcxform.h"

class TxfcxForm : public TjhcxForm {
public:
    explicit TxfcxForm(db::DataModule& dm) : TjhcxForm(dm, goods::Journal::Sales) {}
};
