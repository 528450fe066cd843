#pragma once
// 兑换商品统计: the points exchanges for goods of a range of days.
#include "statistics/thyxftjform.h"

class TdhsptjForm : public ThyxftjForm {
public:
    explicit TdhsptjForm(db::DataModule& dm) : ThyxftjForm(dm, true) {}
};
