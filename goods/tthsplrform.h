#pragma once
// 采购退货商品录入: the line dialog of a purchase return, with the return history.
#include "goods/tjhsplrform.h"

class TthsplrForm : public TjhsplrForm {
public:
    explicit TthsplrForm(db::DataModule& dm) : TjhsplrForm(dm, goods::Direction::Return) {}
};
