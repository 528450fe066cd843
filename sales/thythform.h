#pragma once
// 会员退货: goods a member brings back, put into the basket exactly as for a sale and
// paid back to the card or in cash by 退费确定; the receipt is marked "（退费单）".
#include "sales/thyxfform.h"

class ThythForm : public ThyxfForm {
public:
    explicit ThythForm(db::DataModule& dm) : ThyxfForm(dm, sales::Direction::Return) {}
};
