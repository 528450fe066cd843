#pragma once
// 采购退货: the purchase window in its return direction (lines stored with negative
// quantities, the return history in the line dialog).
#include "goods/tspjhform.h"

class TspthForm : public TspjhForm {
public:
    explicit TspthForm(db::DataModule& dm) : TspjhForm(dm, goods::Direction::Return) {}
};
