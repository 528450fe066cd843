# The files of goods/, one unit a line (each name stands for its .h and .cpp).
# RULES: no widgets, in tolva_rules. WINDOWS: widgets, in tolva_gui.
set(RULES
  categories
  goodsitems
  purchasing
  stockqueries
)
set(WINDOWS
  teditlbform
  tjhcxform
  tjhsplrform
  tkccxform
  tkcxxqkform
  tspjhform
  tspthform
  tspxxform
  tspxxlrform
  tthsplrform
  txfcxform
)
